#pragma once
// The PLC Tag Generation window: from the saved project alone it writes the type file, the tag
// list, the templates and the clock section that the PLC programming package imports, into the
// folder beside the project file. The dictionary is built and dropped within each Generate.
#include "model/ApplGlob.h"
#include "plctags/QntmDict.h"

#include <QBuffer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The dictionary's input, read from the open project and its module type.
QntmPjct QntmPjctFill();
// A prefix goes into file names: up to 3 ASCII letters or digits, or none.
bool TagPfixVald(const QString &sPfix);

// A tag file being written: it is held here and put in place whole by TagFileClos.
class TagFileBuf : public QBuffer {
public:
    QString Path;
};

class frmPlcTagGn : public QWidget {
    Q_OBJECT
public:
    explicit frmPlcTagGn(QWidget *pParent = nullptr);
    ~frmPlcTagGn() override;

    // The Generate command.
    void MakeQntmCncp();
    // Opens (prefix + "_" +) sName in sFldr for output and shows its fate in lblFile; null when
    // it cannot be created. Nothing replaces an existing file until TagFileClos succeeds.
    std::unique_ptr<TagFileBuf> TagFileOpen(const QString &sFldr, const QString &sName);
    // Puts the written file in place: false, with the system's reason shown, when it could not be.
    bool TagFileClos(TagFileBuf &f, const QString &sName);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool OldFileDelt(const QString &sFldr);
    void FileFail(const QString &sName, const QString &sWhy = QString());

    // The menus stay locked from the window's load until it unloads.
    std::optional<MenuLockGard> m_lock;

    QString m_sPfix;
    QLineEdit *txtAddr = nullptr;
    QLineEdit *txtSize = nullptr;
    QLineEdit *txtPfix = nullptr;
    QLabel *lblDrc0 = nullptr;
    QLabel *lblDrc1 = nullptr;
    QLabel *lblFile = nullptr;
    QLabel *lblNote = nullptr;
    QLabel *lblTest = nullptr;
    QPushButton *cmdGnrt = nullptr;
    QPushButton *cmdDone = nullptr;
};

void PlcTagFormReg();
