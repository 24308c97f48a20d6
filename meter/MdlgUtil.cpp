/*
 * Assembles the button and result frame the meter dialogs share from named widgets, adding focus,
 * wrapping and size rules to what CtrlMake returns.
 */
#include "meter/MdlgUtil.h"

#include "forms/CtrlKit.h"


#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *MdlgButn(QWidget *pParent, QObject *pFltr, const QString &sName, const QString &sText)
{
    auto *b = CtrlMake<QPushButton>(pParent, sName, sText);
    // Buttons in a Qt dialog are auto-default, so Enter could press one.
    b->setAutoDefault(false);
    if (pFltr)
        b->installEventFilter(pFltr);
    return b;
}

QGroupBox *MdlgMbusPnl(QWidget *pParent)
{
    auto *p = CtrlMake<QGroupBox>(pParent, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    auto *v = new QVBoxLayout(p);
    QLabel *lblMbusStat = CtrlMake<QLabel>(p, QStringLiteral("lblMbusStat"));
    lblMbusStat->setWordWrap(true);
    // Room for two lines in the label's own font lets a longer status wrap without resizing the
    // frame.
    const QFontMetrics fm(lblMbusStat->font());
    lblMbusStat->setMinimumSize(fm.horizontalAdvance(QStringLiteral("Please wait for I/O to complete.")) + 8,
                                2 * fm.lineSpacing() + 4);
    v->addWidget(lblMbusStat);
    v->addWidget(CtrlMake<QLabel>(p, QStringLiteral("lblMbusTime")));
    return p;
}
