#pragma once
// Batch print of drawing files to PDF without any window: either every drawing into one
// file or each into its own. Progress and errors go to the Qt debug stream. The caller fills
// the job record and connects finished().

#include <QObject>
#include <QString>
#include <QStringList>

#include "engine/base/dv_vector.h"

class DV_Graphic;
class QPrinter;

class PdfPrintLoop : public QObject {
    Q_OBJECT
public:
    struct Job {
        QStringList inputFiles;
        QString outputFolder;
        QString outputFile; // set: one PDF for all drawings
        int resolution = 1200;
        bool centerOnPage = false;
        bool fitToPage = false;
        bool greyScale = false;  // painter draws everything in black
        bool monochrome = false; // printer colour mode grey scale
        double scale = 0.0;
        DV_Vector paperSize{0.0, 0.0};
        double marginLeft = 0.0;
        double marginTop = 0.0;
        double marginRight = 0.0;
        double marginBottom = 0.0;
        int pagesH = 0;
        int pagesV = 0;
    };

    explicit PdfPrintLoop(QObject* parent = nullptr) : QObject(parent) {}
    Job job;

signals:
    void finished();

public slots:
    void run();

private:
    DV_Graphic* open(const QString& path) const;
    void prepare(DV_Graphic* g) const;
    void setupPrinter(QPrinter& printer, DV_Graphic* g, const QString& output) const;
    void printCombined();
    void printSeparate();
};
