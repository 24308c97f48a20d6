#pragma once
// The archive chart: up to two numeric archive items drawn against the age of the records the
// archive window holds. Modal; built from the store as it stood when it opened. The charts
// themselves are drawn by a library of their own (chart/RkivChrt), loaded at the first opening.
#include <QDialog>
#include <QList>
#include <QPointF>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;

// The rows a chart may offer: [none] (0) and every numeric, non-arbitrary data row.
QList<std::pair<QString, int>> RkivPlotRows();
// The points of grid row r, one run per stretch of consecutive ages (x the age).
QList<QList<QPointF>> RkivPlotRuns(int r);
// Loads the chart library if it is not yet; false, with the loader's reason, when it cannot be.
bool RkivChrtLoad(QString *pErr = nullptr);
// The number of lines a chart of the window draws.
int RkivPlotLines(const QWidget *pChrt);

class frmRkivPlot : public QDialog {
    Q_OBJECT
public:
    explicit frmRkivPlot(QWidget *pParent = nullptr);
    void RkivPlotList(int nPane);
    void RkivPlotDraw(int nPane);

    std::array<QGroupBox *, 2> pnlPlot{};
    std::array<QComboBox *, 2> cboPlot{};
    std::array<QWidget *, 2> chtPlot{};  // the library's chart views
    QPushButton *cmdClos = nullptr;
};
