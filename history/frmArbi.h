#pragma once
// The value interpretation window: one archived 32-bit value whose meaning the dictionary leaves
// open, in six readings. Modeless; while it is loaded the archive window opens no other.
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// The value to interpret, set by the archive window before it opens the window.
inline int32_t ArbiValu = 0;
// -1 while the window is loaded.
inline int16_t ArbiOpen = 0;

// The six readings as texts: float, long, high and low word signed, high and low word unsigned.
std::array<QString, 6> ArbiText(int32_t nValu);

class frmArbi : public QWidget {
    Q_OBJECT
public:
    explicit frmArbi(QWidget *pParent = nullptr);
    ~frmArbi() override;
    Q_INVOKABLE void ShowData();
    Q_INVOKABLE void Form_Rfsh(bool bFmat);

    std::array<QLabel *, 6> lblArbi{};
    std::array<QLineEdit *, 6> txtArbi{};
    QPushButton *cmdDone = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    int32_t m_nValu = 0;
};
