/*
 * Blanks the live and proving records by assigning default-constructed ones.
 */
#include "model/OnlnData.h"

void OnlnDataClr()
{
    for (OnlnDataRec &d : OnlnData)
        d = OnlnDataRec{};
}

void PrvgDataClr()
{
    PrvgData = PrvgDataRec{};
}
