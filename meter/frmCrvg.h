#pragma once
// The linearization curve of one stream of a linear meter: five (factor, flow rate) points,
// checked for ambiguity, read from and written to the module. A child window; it keeps the meter
// and stream that were current when it opened and works only on them.
#include <QWidget>
#include <QPointer>
#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCrvg : public QWidget {
    Q_OBJECT
public:
    explicit frmCrvg(QWidget *parent = nullptr);
    ~frmCrvg() override;

    int16_t Metr() const { return m_nMetr; }
    int16_t Strm() const { return m_nStrm; }
    void CrvgRfsh();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void BoxBind(QLineEdit *e, int k, bool bRate);
    void cmdRead_Click();
    void cmdWrit_Click();
    void cmdDone_Click();
    QString CurvName() const;   // "meter 3 stream 2" or "meter 3"
    QString StrmPart() const;   // " for stream 2" on a multi-stream type

    int16_t m_nMetr = 1;
    int16_t m_nStrm = 1;
    bool m_bKfac = false;
    QString m_sQnty;            // lower-case quantity name
    QString m_sKfac;            // K-factor unit text
    QString m_sWordBgn;         // "K-" or "Meter "
    QString m_sWordIns;         // "K-" or "meter "
    QPointer<QWidget> m_ownr;   // the meter window this window enables again when it goes
    bool m_bGone = false;

    std::array<QLineEdit *, 6> txtFctr{};  // index 1..5
    std::array<QLineEdit *, 6> txtRate{};
    QLabel *lblFctr = nullptr;
    QLabel *lblUnit = nullptr;
    QLabel *lblKfUn = nullptr;
    QLabel *lblHelp = nullptr;
    QLabel *lblNote = nullptr;
    QLabel *lblMbusStat = nullptr;
    QLabel *lblMbusTime = nullptr;
    QPushButton *cmdRead = nullptr;
    QPushButton *cmdWrit = nullptr;
    QPushButton *cmdDone = nullptr;
};
