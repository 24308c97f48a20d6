#pragma once
// The about library's calling contract: the records a caller lays out and the four exports.
// The caller owns every record, text, icon and picture; they need only live until the call
// returns. Texts are NUL-terminated UTF-8; a null text pointer is allowed wherever a field may
// be missing. Plain C, so that the caller needs nothing of the library but this header.
#include <stdbool.h>
#include <stdint.h>

#if defined(TVABOUT_BUILD)
#define TVABOUT_EXPORT __attribute__((visibility("default")))
#else
#define TVABOUT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Read by ShowAbout and ShowAboutExt.
typedef struct TvAboutInfo {
    int32_t Beta;      // only the first byte in memory counts: nonzero marks a beta build
    const char *Titl;  // application name: caption "About <name>" and the title line
    const char *Vrsn;  // version line, shown as given
    const char *Line2; // second line under the version line
    const char *Line3; // third line
    const char *Cmpy;  // company block; null or empty keeps the library's own
    const char *Lgal;  // legal text; null or empty keeps the library's own
    const void *Icon;  // a QIcon shown beside the version lines; null keeps the library's icon
    const char *Year;  // years text inside the library's own legal text; null or empty: its default
} TvAboutInfo;

// Read by ShowAboutExt. The link shows only when both texts are given.
typedef struct TvAboutLink {
    const char *Text;  // link text
    const char *Trgt;  // what a click opens (http, https or mailto); also the tooltip
} TvAboutLink;

// Read by ShowSplash.
typedef struct TvSplashInfo {
    int32_t Beta;      // only the first byte in memory counts: beta splash with buttons, no auto close
    const char *Titl;  // title drawn over the picture
    int32_t TitlTop;   // top of the title in percent of the client height
    int32_t TitlLeft;  // left of the title in percent of the client width
    int32_t Rsv1;      // reserved, not read
    const char *Vrsn;  // shown as "Version: <text>"; null shows no version
    int32_t Rsv2[3];   // reserved, not read
    const void *Pict;  // a QPixmap; null selects the library's own picture
    uint32_t BackClr;  // background colour 0x00BBGGRR
} TvSplashInfo;

// Writes the product version of a module as text ("1, 0, 6, 2" becomes "1.0.6 Build 2") into
// pBuf, never more than nBufSize bytes with the terminator. hModule is a handle from dlopen; null
// means the program, whose version is the Qt application version. A text that would not fit
// leaves pBuf empty and answers false.
TVABOUT_EXPORT bool GetAppVersion(char *pBuf, const void *hModule, uint32_t nBufSize);
// Modal about box; answers 1 when it is closed.
TVABOUT_EXPORT int32_t ShowAbout(const TvAboutInfo *pInfo);
// The same with an optional link line; answers 1.
TVABOUT_EXPORT int32_t ShowAboutExt(const TvAboutInfo *pInfo, const TvAboutLink *pLink);
// Modal splash; answers 1 when it ended with OK (timer, click, OK), 2 otherwise (Cancel, or
// no splash could be shown), 3 when a failure was caught while it ran.
TVABOUT_EXPORT int32_t ShowSplash(const TvSplashInfo *pInfo);

// A module's version information: an exported table of key and value texts, ended by a null
// key. A module that exports no table has no version information.
typedef struct TvVersionEntry {
    const char *Key;
    const char *Value;
} TvVersionEntry;
#define TV_VERSION_INFO_SYMBOL "TvVersionInfo"

#ifdef __cplusplus
}
#endif
