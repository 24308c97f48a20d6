#pragma once
// The module's site block (from register 100), its checksum alarms (201) and the configuration-
// changed flags (from 218 or 219): read into SiteImage, copied into the project, written from it.
#include <cstdint>

class MbusCtrl;
class QWidget;

// 0 read; 1 a transaction failed; 2 or 3 as the identification check answers.
int16_t SiteRead(QWidget *frmForm, MbusCtrl *pOcx);
// True when the site was read and copied into the project's site record; pRslt, when given,
// takes SiteRead's answer.
bool SiteUpld(QWidget *frmForm, MbusCtrl *pOcx, int16_t *pRslt = nullptr);
// True when the module took the write; the PC link then follows the new address and port.
bool SiteDnld(QWidget *frmForm, MbusCtrl *pOcx);
// True when a write would change the module's slave addresses or any of its ports.
bool SlavPortChng();
bool PortCmpr(int16_t nPort);

// Registers of the site block for the project's module type: 100 with PLC image addresses, else 92.
int16_t SiteQnty();
