#pragma once
// Program-wide state of the start-up: text constants, locale facts, version, folders, busy level,
// menu locks, the report rule line and the current meter and stream.
#include <QString>
#include <cstdint>

// Text constants.
inline const QString CR = QStringLiteral("\r");
inline const QString LF = QStringLiteral("\n");
inline const QString CRLF = QStringLiteral("\r\n");
inline const QString CRLFCRLF = QStringLiteral("\r\n\r\n");
inline const QString TAB = QStringLiteral("\t");

// The program's name as shown to the user.
inline const QString ApplName = QStringLiteral("QMX Manager");
inline const QString InstErrText = QStringLiteral("QMX Manager not installed correctly.");

struct ApplGlobRec {
    QString ListSep = QStringLiteral(",");   // CSV list separator
    QString DcmlSymb = QStringLiteral(".");  // decimal symbol
    QString ThouSep = QStringLiteral(",");   // thousands separator
    int16_t LangId = 1033;
    bool UsEnglish = true;                   // language id 1033: US spellings
    QString PrntIndt = QStringLiteral("    "); // in front of every printed report line
    QString PrntRule;                        // 102 rule characters
    int16_t AppVrsn = 0x0207;                // major * 256 + minor
    QString AppVrsnText = QStringLiteral("2.07.000");
    QString AppFldr;                         // the program's folder, ending in "/"
    QString PjctFldr;                        // "Projects" in the user's documents folder
};
inline ApplGlobRec Appl;

// The program's own version.
inline constexpr int AppVrsnMajr = 2, AppVrsnMinr = 7, AppVrsnRvsn = 0;

// Busy level: not 0 (negative included) shows the wait cursor.
inline int32_t BusyCnt = 0;
void BusyIncr();
void BusyDecr();
void BusyShow();
void BusySave(int32_t &nSaved);
void BusyRstr(int32_t nSaved);
int BusyMsgBox(const QString &sPrompt, int nButtons, const QString &sTitle = QString());

// Holds the busy level raised for its lifetime, so that an early return cannot leave the program busy.
class BusyGard {
public:
    BusyGard() { BusyIncr(); }
    ~BusyGard() { BusyDecr(); }
    BusyGard(const BusyGard &) = delete;
    BusyGard &operator=(const BusyGard &) = delete;
};

// Menu locks for File > New, File > Load, File > Reset, Project > Upload Project and
// Project > Change Module Type, in that order.
enum MenuLockItem { MenuLockNewPItem, MenuLockLoadItem, MenuLockRsetItem, MenuLockUpldItem, MenuLockMdlTItem,
                    MenuLockCount };
inline int16_t MenuLockCntr[MenuLockCount] = {};
// Each change is told through ApplNtfy()->MenuLockChng, on which the main window refreshes its items.
void MenuLock(int16_t nDelta);
void MenuLockNewP(int16_t nDelta);
void MenuLockLoad(int16_t nDelta);
void MenuLockRset(int16_t nDelta);
void MenuLockUpld(int16_t nDelta);
void MenuLockMdlT(int16_t nDelta);

// Holds a menu lock for its lifetime: all five items (MenuLock), or the one routine given. A window
// that locks the menus while it is loaded keeps one as a member.
class MenuLockGard {
public:
    explicit MenuLockGard(void (*fnLock)(int16_t) = MenuLock) : m_fnLock(fnLock) { m_fnLock(1); }
    ~MenuLockGard() { m_fnLock(-1); }
    MenuLockGard(const MenuLockGard &) = delete;
    MenuLockGard &operator=(const MenuLockGard &) = delete;

private:
    void (*m_fnLock)(int16_t);
};

// Current meter and stream (the broadcast lives with the project's selection routines).
inline int16_t CurrMetr = 1;
inline int16_t CurrStrm = 1;

QString LoclListSep();
QString LoclDcml();
QString LoclThou();
int16_t LoclLang();

void PrntRuleInit();
QString DttmText(uint32_t nDttm);
void TrimNul(QString &s);
QString TrimNulText(const QString &s);
