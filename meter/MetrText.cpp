#include "meter/MetrText.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void TextLimt(QLineEdit *pBox, int nMax)
{
    if (!pBox)
        return;
    // A validator judges typed and pasted text only; setText passes it by.
    const QRegularExpression re(QStringLiteral("[\\s\\S]{0,%1}").arg(nMax));
    pBox->setValidator(new QRegularExpressionValidator(re, pBox));
}
