#pragma once
// The one kit windows build their controls with: a control of a kind under its form name, with its
// text, an indexed name for a control array, and its colours.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <initializer_list>
#include <type_traits>

class QColor;
class QTableWidget;

// The name of element i of a control array: "txtFctr(1)".
QString CtrlIndx(const QString &sName, int i);

// The kit's grid (forms/GridCtrl.h): its heading row and first column stay in view as it scrolls.
QTableWidget *GridMake(QWidget *pOwnr);

// A control of kind T owned by pOwnr, named sName (left unnamed when empty), showing sText: a
// label's text (always plain: outside texts never turn into rich text), a button's or a box's
// text, a frame's title. Kinds without a text ignore it.
template <class T>
T *CtrlMake(QWidget *pOwnr, const QString &sName, const QString &sText = QString())
{
    T *p = nullptr;
    if constexpr (std::is_same_v<T, QTableWidget>)
        p = GridMake(pOwnr);
    else
        p = new T(pOwnr);
    if (!sName.isEmpty())
        p->setObjectName(sName);
    if constexpr (std::is_base_of_v<QLabel, T>) {
        p->setTextFormat(Qt::PlainText);
        p->setText(sText);
    } else if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_base_of_v<QLineEdit, T>) {
        if (!sText.isEmpty())
            p->setText(sText);
    } else if constexpr (std::is_base_of_v<QGroupBox, T>) {
        p->setTitle(sText);
    }
    return p;
}

// Element i of a control array: CtrlMake under CtrlIndx(sName, i).
template <class T>
T *CtrlMake(QWidget *pOwnr, const QString &sName, int i, const QString &sText = QString())
{
    return CtrlMake<T>(pOwnr, CtrlIndx(sName, i), sText);
}

// The control's colours, on the palette roles given: the text (a label's WindowText, a box's Text,
// a button's ButtonText) and the background (Window, Base, Button; filled unless bFill is false).
// A frame passes what it sets on to the controls in it, so a frame names only the roles it means.
// A null control is left alone.
inline constexpr std::initializer_list<QPalette::ColorRole> CtrlForeAll = {QPalette::WindowText, QPalette::Text,
                                                                          QPalette::ButtonText};
inline constexpr std::initializer_list<QPalette::ColorRole> CtrlBackAll = {QPalette::Window, QPalette::Base,
                                                                          QPalette::Button};
void CtrlFore(QWidget *p, const QColor &c, std::initializer_list<QPalette::ColorRole> aRole = CtrlForeAll);
void CtrlBack(QWidget *p, const QColor &c, std::initializer_list<QPalette::ColorRole> aRole = CtrlBackAll,
              bool bFill = true);
// A bold (or regular) font for the control.
void CtrlBold(QWidget *p, bool bBold = true);
