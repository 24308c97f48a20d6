#pragma once
// The log dialog shared by every window that logs (the monitors, the archive, audit-scan and
// event-log windows), and its hand-over: the caller leaves its texts and itself here, shows the
// dialog modally, and finds LogfDone set once a file was written.
#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// The window that receives "Data has been logged to " + path on its lblNote.
inline QPointer<QWidget> LogfForm;
// The fixed-width text report and the CSV text, lines ending in CR LF.
inline QString LogfText;
inline QString LogfCsv;
// Cleared by a logging window when it loads; set by the dialog once a file was written whole.
inline bool LogfDone = false;

// The calling window's part of the hand-over: its texts and itself, then the dialog, modal, with
// the window's pointer an hourglass meanwhile. True when a file was written.
bool LogfShow(QWidget *pForm, const QString &sText, const QString &sCsv);

class frmLogf : public QDialog {
    Q_OBJECT
public:
    explicit frmLogf(QWidget *parent = nullptr);

    // The folder the lists show; the dialog starts in the program's current folder.
    QString Fldr() const { return m_fldr; }
    void FldrSet(const QString &sFldr);

private:
    void cboFtyp_Click();
    void drvFdrv_Change();
    void dirFdir_Open(QListWidgetItem *pItem);
    void cmdLogf_Click();
    bool FileWrit(const QString &sPath, QString &sErr);

    QString m_fldr;
    bool m_fill = false;
    QLineEdit *txtFnam = nullptr;
    QListWidget *flsFsel = nullptr;
    QListWidget *flsFall = nullptr;
    QComboBox *cboFtyp = nullptr;
    QLabel *lblPath = nullptr;
    QListWidget *dirFdir = nullptr;
    QComboBox *drvFdrv = nullptr;
    QGroupBox *pnlFmat = nullptr;
    QRadioButton *optText = nullptr;
    QRadioButton *optXcel = nullptr;
    QCheckBox *ckbApnd = nullptr;
    QPushButton *cmdLogf = nullptr;
    QPushButton *cmdCncl = nullptr;
    // The constructor's parts, in the order it builds the window.
    void BindMake();
    void FormLoad();
};
