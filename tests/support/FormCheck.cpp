/*
 * Checks a form's descendant widgets for missing names and for text that does not fit, and returns
 * the faults as lines of text. Both public checks take the widgets from findChildren, so the form
 * itself is not examined, and both pass over what lies inside a composite control. Widths come
 * from the font metrics of the widget itself, so the results depend on the font and the layout in
 * force at the time of the call. Nothing is changed and no state is kept between calls.
 */
#include "tests/support/FormCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

namespace {
// Parts that Qt builds inside a composite control carry no form name.
bool InsideComposite(const QWidget *w, const QWidget *pForm)
{
    // The walk starts at the parent, so a combo box is still checked itself while its inner line
    // edit is not. It stops short of pForm, so a form that is itself one of these classes does not
    // hide its own children from the checks.
    for (const QWidget *p = w->parentWidget(); p && p != pForm; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QTabBar *>(p) || qobject_cast<const QAbstractItemView *>(p) ||
            qobject_cast<const QTextEdit *>(p) || qobject_cast<const QPlainTextEdit *>(p) ||
            qobject_cast<const QScrollBar *>(p))
            return true;
    return false;
}

// Controls the user acts on, and so the code and the tests reach by name. Captions and frames the
// form leaves unnamed may stay so.
bool IsControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w);
}

QString Plain(const QString &s)
{
    // An access key's "&" takes no room; "&&" shows one ampersand.
    QString t = s;
    // The order matters: "&&" is parked as \x01 before single ampersands go, or both of its
    // characters would be removed. "Save && E&xit" becomes "Save & Exit".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// Width in pixels of the widest line, with access key marks left out; an empty text gives 0.
int TextWdth(const QWidget *w, const QString &s)
{
    int n = 0;
    for (const QString &line : Plain(s).split(QLatin1Char('\n')))
        n = std::max(n, w->fontMetrics().horizontalAdvance(line));
    return n;
}

// The same measure with every "&" counted, for labels that draw their text unchanged.
int RawWdth(const QWidget *w, const QString &s)
{
    int n = 0;
    for (const QString &line : s.split(QLatin1Char('\n')))
        n = std::max(n, w->fontMetrics().horizontalAdvance(line));
    return n;
}

QString Name(const QWidget *w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
}
} // namespace

QStringList FormNameFaults(const QWidget *pForm)
{
    QStringList l;
    for (const QWidget *w : pForm->findChildren<QWidget *>()) {
        if (!IsControl(w) || InsideComposite(w, pForm))
            continue;
        const QString s = w->objectName();
        // Names beginning with "qt_" are ones Qt gives its own parts, so they count as unnamed.
        if (s.isEmpty() || s.startsWith(QLatin1String("qt_")))
            l << QStringLiteral("unnamed %1 \"%2\"")
                     .arg(QLatin1String(w->metaObject()->className()),
                          w->property("text").toString().isEmpty() ? w->property("title").toString()
                                                                   : w->property("text").toString());
    }
    return l;
}

QStringList FormTextFaults(const QWidget *pForm)
{
    QStringList l;
    for (const QWidget *w : pForm->findChildren<QWidget *>()) {
        // isVisibleTo asks whether the widget would show if the form did, so a form not yet shown
        // can be checked, while controls hidden on purpose are skipped.
        if (!w->isVisibleTo(pForm) || InsideComposite(w, pForm))
            continue;
        const QStyle *st = w->style();
        if (auto *p = qobject_cast<const QLabel *>(w)) {
            const QString s = p->text();
            // A null pixmap has cache key 0, so any other key means the label shows a picture and
            // has no text to measure.
            if (s.isEmpty() || p->pixmap().cacheKey() != 0)
                continue;
            const QRect r = p->contentsRect();
            // QLabel's default indent is negative, meaning none was set, and counts as 0 here.
            const int nIndt = p->indent() > 0 ? p->indent() : 0;
            // Wrapped text breaks to fit the width and rich text holds tags that are not drawn, so
            // a line width means nothing for either; the height needed at the present width is
            // compared instead.
            if (p->wordWrap() || Qt::mightBeRichText(s)) {
                const int nNeed = p->heightForWidth(p->width());
                if (nNeed > p->height())
                    l << QStringLiteral("%1: \"%2\" needs height %3, has %4").arg(Name(w), s).arg(nNeed).arg(p->height());
                continue;
            }
            // A label without a buddy shows its text as it is: "&&" reads as two ampersands.
            if (!p->buddy() && s.contains(QLatin1String("&&")))
                l << QStringLiteral("%1: \"%2\" shows a doubled ampersand").arg(Name(w), s);
            // The margin lies on both sides but the indent on one: a text 40 wide with indent 5
            // and margin 2 needs 49. The frame is already outside contentsRect.
            const int nNeed = (p->buddy() ? TextWdth(p, s) : RawWdth(p, s)) + nIndt + 2 * p->margin();
            if (nNeed > r.width())
                l << QStringLiteral("%1: \"%2\" needs %3, has %4").arg(Name(w), s).arg(nNeed).arg(r.width());
        } else if (auto *p = qobject_cast<const QAbstractButton *>(w)) {
            const QString s = p->text();
            if (s.isEmpty())
                continue;
            // The text must fit the part of the control where the style draws it.
            QStyleOptionButton opt;
            opt.initFrom(p);
            opt.rect = p->rect();
            opt.text = s;
            opt.icon = p->icon();
            opt.iconSize = p->iconSize();
            // Each kind has its own contents element, which for check boxes and option buttons
            // leaves out the indicator. Other buttons, such as tool buttons, are not measured.
            QStyle::SubElement e;
            if (qobject_cast<const QCheckBox *>(p))
                e = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<const QRadioButton *>(p))
                e = QStyle::SE_RadioButtonContents;
            else if (qobject_cast<const QPushButton *>(p))
                e = QStyle::SE_PushButtonContents;
            else
                continue;
            // An icon shares the contents rectangle with the text, so it adds its width plus 4: a
            // text of 60 with a 16 wide icon needs 80.
            int nNeed = TextWdth(p, s);
            if (!p->icon().isNull())
                nNeed += p->iconSize().width() + 4;
            const int nHave = st->subElementRect(e, &opt, p).width();
            if (nNeed > nHave)
                l << QStringLiteral("%1: \"%2\" needs %3, has %4").arg(Name(w), s).arg(nNeed).arg(nHave);
        }
    }
    return l;
}
