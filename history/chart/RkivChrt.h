#pragma once
// The archive chart's drawing: a shared library of its own, loaded when the chart first opens, so
// that the chart library and OpenGL are not loaded by every run of the program. Plain functions
// over Qt types, resolved by name; nothing of the program's state lives here.
#include <QList>
#include <QPointF>

class QWidget;

#if defined(RKIVCHRT_BUILD)
#define RKIVCHRT_API extern "C" __attribute__((visibility("default")))
#else
#define RKIVCHRT_API extern "C"
#endif

// A chart view, child of pPrnt, that draws nothing yet.
RKIVCHRT_API QWidget *RkivChrtMake(QWidget *pPrnt);
// Draws the runs of points (x the age) in the view as lines with their points marked, one line per
// run, on axes fitted to them; no runs draw nothing.
RKIVCHRT_API void RkivChrtDraw(QWidget *pView, const QList<QList<QPointF>> *pRuns);
// The number of lines the view draws.
RKIVCHRT_API int RkivChrtLines(const QWidget *pView);

using RkivChrtMakeFn = QWidget *(*)(QWidget *);
using RkivChrtDrawFn = void (*)(QWidget *, const QList<QList<QPointF>> *);
using RkivChrtLinesFn = int (*)(const QWidget *);
