#pragma once
// The shared option-bit editor: a 32-bit option, status or alarm word shown as up to four
// labelled groups of eight check boxes.
#include "forms/FormIntf.h"
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The flag of a colour value that names a system colour by index: BmapSysColr | 0x12 is the
// system's button-text colour.
inline constexpr uint32_t BmapSysColr = 0x80000000u;
inline constexpr uint32_t BmapBtnText = BmapSysColr | 0x12u;

struct BmapDefn {
    QString Cptn;
    int32_t HelpId = 0;
    std::array<QString, 4> GrupCptn;
    std::array<QString, 32> BitLabl;
    std::array<uint32_t, 4> ClerColr{};  // &HBBGGRR, or a system colour (BmapSysColr | index)
    std::array<uint32_t, 4> SetColr{};
    std::array<bool, 4> GreyGrup{};
    int32_t EditMask = 0;               // 0: view only
    std::array<int32_t, 32> ClerMask{}; // bits cleared when bit n becomes set
    std::array<int32_t, 32> SetMask{};  // bits set when bit n becomes clear
    QWidget *Ownr = nullptr;
    bool ModlFlag = false;
    bool OkStyl = false;
    int32_t Valu = 0;
};

void BmapDefnInit(BmapDefn &d);

class frmBmap : public QDialog, public FormIntf {
    Q_OBJECT
public:
    explicit frmBmap(QWidget *parent = nullptr);
    ~frmBmap() override;

    void ShowDefn(const BmapDefn &d);
    void Form_Rfsh(bool bFmat) override;
    const BmapDefn &Defn() const { return m_defn; }
    int32_t HelpCntx() const { return m_helpId; }

signals:
    void SetVal(int32_t xmValu);
    void Unloaded();

protected:
    // frmBmap_Mod shows itself modal when its record asks for it.
    virtual bool TrulyModal() const { return false; }
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Load();
    void Present();
    void Unload();
    void BitsShow();
    void BitRule(int n);
    void cmdOkOk_Click();
    void cmdCncl_Click();

    BmapDefn m_defn;
    QPointer<QWidget> m_ownr;
    bool m_modl = false;
    bool m_loaded = false;
    bool m_guard = false;
    bool m_unloading = false;
    bool m_escCloses = false;
    int32_t m_helpId = 0;
    std::array<QGroupBox *, 4> fraByte{};
    std::array<QCheckBox *, 32> ckbBitv{};
    std::array<QLabel *, 32> lblBitv{};
    QPushButton *cmdOkOk = nullptr;
    QPushButton *cmdCncl = nullptr;
};

class frmBmap_Mod : public frmBmap {
    Q_OBJECT
public:
    explicit frmBmap_Mod(QWidget *parent = nullptr);

protected:
    bool TrulyModal() const override { return true; }
};

// The modal edit protocol for callers: shows the editor over the record's owner, waits without
// blocking the event loop until it is gone, and leaves the edited value in d.Valu. Answers true when
// the value changed (the caller then stores it and marks the project changed).
bool BmapEdit(BmapDefn &d, bool bModWindow = false);
