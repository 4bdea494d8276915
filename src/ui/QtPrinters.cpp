/*
 * Prints lines in fixed-width Courier, either to a system printer or to a PDF file registered
 * under a name with addPdfPrinter. print reads the PDF entry and the refusal check under the
 * mutex, then sets up a high-resolution QPrinter and paints the lines with paint. It reports
 * Printed only when painting and ending succeed and the printer shows no error, no abort and no
 * refused job. The default refusal check asks CUPS, and only for native output.
 */
#include "ui/QtPrinters.h"

#include <optional>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/CupsJobStatus.h"

namespace torva::ui {
namespace {

// The font shrinks in 0.5-point steps from 10 to 6 until a row of 102 'M's fits the page width, so
// at most 9 sizes are tried; if none fits, it stays at 6 points.
constexpr int kRowCharacters = 102;
constexpr qreal kLargestPoints = 10.0;
constexpr qreal kSmallestPoints = 6.0;

QFont courier(QPaintDevice* device, qreal width) {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    const QString row(kRowCharacters, QLatin1Char('M'));
    for (qreal points = kLargestPoints; points >= kSmallestPoints; points -= 0.5) {
        font.setPointSizeF(points);
        if (QFontMetricsF(font, device).horizontalAdvance(row) <= width) {
            break;
        }
    }
    return font;
}

// Paints the lines page after page; false when a page could not be started.
bool paint(QPainter& painter, QPrinter& printer, const PrintLines& lines) {
    // The page area's width and height, in device pixels.
    const qreal width = printer.width();
    const qreal height = printer.height();
    const QFont font = courier(&printer, width);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const qreal lineHeight = metrics.lineSpacing();
    qreal y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString text = QString::fromStdString(lines.line(i));
        // A line that fits takes one line spacing; a longer one wraps at any character and takes
        // the height of its bounding rectangle.
        qreal needed = lineHeight;
        const bool wraps = metrics.horizontalAdvance(text) > width;
        if (wraps) {
            needed = painter
                         .boundingRect(QRectF(0, 0, width, height),
                                       Qt::TextWrapAnywhere | Qt::AlignLeft, text)
                         .height();
        }
        // The y > 0 test means a line that is taller than a page is drawn on the current page,
        // rather than starting new pages without end.
        if (y > 0 && y + needed > height) {
            if (!printer.newPage()) {
                return false;
            }
            y = 0;
        }
        if (wraps) {
            painter.drawText(QRectF(0, y, width, needed), Qt::TextWrapAnywhere | Qt::AlignLeft,
                             text);
        } else {
            // Unwrapped text is placed on its baseline, one ascent below y.
            painter.drawText(QPointF(0, y + metrics.ascent()), text);
        }
        y += needed;
    }
    return true;
}

}  // namespace

QtPrinters::QtPrinters()
    : jobRefused_([](const QPrinter& printer) {
          // Refusal is checked only for native output, and only through the CUPS answer to the
          // last request.
          return printer.outputFormat() == QPrinter::NativeFormat && cupsRefusedLastRequest();
      }) {}

void QtPrinters::setJobRefused(JobRefused check) {
    const std::lock_guard lock(mutex_);
    jobRefused_ = std::move(check);
}

void QtPrinters::addPdfPrinter(const std::string& name, const std::string& outputFile) {
    const std::lock_guard lock(mutex_);
    pdf_.emplace_back(name, outputFile);
}

std::vector<std::string> QtPrinters::names() {
    std::vector<std::string> out;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        out.push_back(name.toStdString());
    }
    // System printers come first and PDF entries after them; the mutex guards only pdf_.
    const std::lock_guard lock(mutex_);
    for (const auto& entry : pdf_) {
        out.push_back(entry.first);
    }
    return out;
}

PrintOutcome QtPrinters::print(const std::string& printerName, const std::string& documentName,
                               const PrintLines& lines) {
    std::optional<std::string> pdfFile;
    // The check is copied under the lock so it can run after the lock is released.
    JobRefused jobRefused;
    {
        const std::lock_guard lock(mutex_);
        jobRefused = jobRefused_;
        // The last matching entry wins, and a PDF name shadows a system printer with the same
        // name.
        for (const auto& entry : pdf_) {
            if (entry.first == printerName) {
                pdfFile = entry.second;
            }
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    if (pdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(*pdfFile));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
        if (info.isNull()) {
            // An unknown printer name fails before any job starts.
            return PrintOutcome::Failed;
        }
#ifndef _WIN32
        // A stopped CUPS queue holds the job and prints nothing.
        if (info.state() == QPrinter::Error) {
            return PrintOutcome::Failed;
        }
#endif
        printer.setPrinterName(info.printerName());
    }
    printer.setDocName(QString::fromStdString(documentName));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return PrintOutcome::Failed;
    }
    const bool painted = paint(painter, printer, lines);
    if (!painted) {
        // After an abort, end still runs so the painter is released.
        printer.abort();
    }
    const bool ended = painter.end();
    // The job is handed to the queue as the document ends: its refusal shows
    // only in the print system's answer.
    const bool failed = printer.printerState() == QPrinter::Error ||
                        printer.printerState() == QPrinter::Aborted || jobRefused(printer);
    return painted && ended && !failed ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace torva::ui
