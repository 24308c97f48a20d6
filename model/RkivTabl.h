#pragma once
// Archive files (0 daily, 1 hourly) and archive record types (1..4): names, sizes and areas.
#include <QString>
#include <cstdint>

QString RkivPerdName(int16_t nFile);
// The letter in project file keys; an unknown file gives one blank.
QString RkivPerdLetr(int16_t nFile);
// Largest extended file, in records, for a firmware version code.
int16_t RkivXsizMax(int16_t nFile, int32_t nFirmVrsn);
// Registers of the file's local area.
int16_t RkivLoclArea(int16_t nFile);
int16_t RkTpHedrSize(int16_t nType);
int16_t RkTpFixdItms(int16_t nType);
int16_t RkTpDataSize(int16_t nType);
int16_t RkTpRcrdSize(int16_t nType);
// Records the file keeps in its local area with records of that type; 0 when either is unknown.
int16_t RkivLoclRcds(int16_t nFile, int16_t nType);
