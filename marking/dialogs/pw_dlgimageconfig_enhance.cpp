// The "Image Enhancement" tab of the image dialog: window filters, grey transformations,
// the histogram with its statistics, equalisation, restoring and saving the working picture.

#include "marking/dialogs/pw_dlgimageconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>
#include <cstdint>

#include "interaction/handler/nq_shellhooks.h"
#include "modules/raster/pixelview.h"

namespace {

// A sketch of a grey transformation's curves, for when its picture is not among the resources.
QPixmap curveSketch(int page, int x0, int y0, int x1, int y1) {
    // A 256 by 110 canvas. toPx keeps the input value as x and flips the output into y: output 255
    // lands on row 0 and output 0 on row 109.
    QPixmap pm(256, 110);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(0, 0, 255, 109);
    auto toPx = [](double in, double out) {
        return QPointF(in / 255.0 * 255.0, 109.0 - out / 255.0 * 109.0);
    };
    auto curve = [&](const std::function<double(double)>& f, const QColor& c) {
        QPainterPath path(toPx(0, f(0)));
        for (int v = 1; v <= 255; ++v)
            path.lineTo(toPx(v, f(v)));
        p.setPen(QPen(c, 1.5));
        p.drawPath(path);
    };
    switch (page) {
    case 0:
        // One log curve per strength. Each curve reaches log(1+c)/log(1+c)*255 = 255 at input 255,
        // so every curve runs from corner to corner.
        for (double c : {1.0, 10.0, 20.0, 50.0, 100.0, 500.0})
            curve([c](double v) { return std::log(1.0 + v * c / 255.0) / std::log(1.0 + c) * 255.0; },
                  Qt::blue);
        break;
    case 1:
        // Gamma values below 1 bend the curve above the diagonal and values above 1 bend it below;
        // 1.0 gives the diagonal itself.
        for (double g : {0.1, 0.2, 0.5, 1.0, 2.5, 5.0, 10.0})
            curve([g](double v) { return std::pow(v / 255.0, g) * 255.0; }, Qt::blue);
        break;
    // The stretch is drawn piecewise linear from (0,0) through the two spin-box points to
    // (255,255).
    case 2: {
        QPainterPath path(toPx(0, 0));
        path.lineTo(toPx(x0, y0));
        path.lineTo(toPx(x1, y1));
        path.lineTo(toPx(255, 255));
        p.setPen(QPen(Qt::blue, 1.5));
        p.drawPath(path);
        break;
    }
    default:
        // Page 3 and any other page draw a step at 128 in blue, and in orange a curve that keeps
        // inputs below 128 unchanged.
        curve([](double v) { return v >= 128 ? 255.0 : 0.0; }, Qt::blue);
        curve([](double v) { return v >= 128 ? 255.0 : v; }, QColor(245, 171, 24));
        break;
    }
    return pm;
}

} // namespace

void PW_DlgImageConfig::on_cb_ph_method_currentIndexChanged(int index) {
    // Only the Gaussian filter, at index 2, needs a sigma.
    fm_sigma->setVisible(index == 2);
}

// Every tool ends here, so the statistics and the drawing follow the working picture. For a null
// picture updateHistogram returns early and the old figures stay on screen.
void PW_DlgImageConfig::toolTail() {
    updateHistogram();
    emit freshWindow();
}

void PW_DlgImageConfig::on_pb_ph_clicked() {
    if (!m_work->isNull()) {
        // The window size is always odd: index 0 gives 3, index 1 gives 5, index 2 gives 7.
        const int k = 2 * cb_ph_emp->currentIndex() + 3;
        PixelView view(*m_work);
        HeightMap s;
        switch (cb_ph_method->currentIndex()) {
        case 0:
            s = view.meanFilter(k);
            break;
        case 1:
            s = view.medianFilter(k);
            break;
        default:
            s = view.gaussianFilter(k, sb_sigma->value());
            break;
        }
        // s holds the filtered map, and the checked radio button decides how it is combined with
        // the picture. If none is checked, the filter runs but the picture keeps its pixels.
        if (rb_by->isChecked())
            view.subtract(s);
        else if (rb_rh->isChecked())
            view.sharpen(s);
        else if (rb_ph->isChecked())
            view.setFromHeightMap(s);
    }
    toolTail();
}

void PW_DlgImageConfig::_changeType(QAbstractButton* button) {
    // The stretch page is the default, used for rb_stretch and for any button not matched below.
    int page = 2;
    const char* resource = ":/ui/segline.png";
    if (button == rb_log) {
        page = 0;
        resource = ":/ui/log.png";
    } else if (button == rb_gamma) {
        page = 1;
        resource = ":/ui/gamma.png";
    } else if (button == rb_yuzhi) {
        page = 3;
        resource = ":/ui/erzhi.png";
        // The threshold starts at the current median, so run the histogram first for it to be
        // meaningful.
        sb_yuzhi->setValue(m_median);
    }
    sw_hd->setCurrentIndex(page);
    QPixmap picture(QString::fromLatin1(resource));
    // The sketch is drawn from the current stretch points whenever the resource picture cannot be
    // loaded.
    if (picture.isNull())
        picture = curveSketch(page, sb_x0->value(), sb_y0->value(), sb_x1->value(), sb_y1->value());
    lb_pic->setPixmap(picture);
}

void PW_DlgImageConfig::on_pb_go_hd_clicked() {
    if (!m_work->isNull()) {
        PixelView view(*m_work);
        if (rb_log->isChecked())
            view.logTransform(sb_log->value());
        else if (rb_gamma->isChecked())
            view.gamma(sb_gamma->value());
        else if (rb_stretch->isChecked())
            view.contrast(sb_x0->value(), sb_y0->value(), sb_x1->value(), sb_y1->value());
        else if (rb_yuzhi->isChecked())
            view.threshold(255 - sb_yuzhi->value(), cb_save->isChecked());
    }
    toolTail();
}

void PW_DlgImageConfig::updateHistogram() {
    if (m_work->isNull())
        return;
    PixelView view(*m_work);
    // Width times height is computed in 64 bits so that large pictures cannot overflow int.
    const std::int64_t n = std::int64_t(view.width()) * view.height();
    if (n <= 0)
        return;
    m_hist.fill(0);
    std::int64_t sum = 0;
    view.forEachPixel([&](int i) {
        const int v = view.pixel(i);
        ++m_hist[v];
        sum += v;
    });
    m_mean = int(sum / n);
    std::int64_t cumulative = 0;
    m_median = 0;
    for (int level = 0; level < 256; ++level) {
        cumulative += m_hist[level];
        // The median is the first level at which the running count reaches n/2, using integer
        // division. With n = 5 and bins [1,1,3], n/2 is 2, so the median is 1.
        if (cumulative >= n / 2) {
            m_median = level;
            break;
        }
    }
    std::int64_t squares = 0;
    view.forEachPixel([&](int i) {
        const std::int64_t d = view.pixel(i) - m_mean;
        squares += d * d;
    });
    // squares/n is divided as integers before the square root, so the deviation is truncated
    // twice.
    m_sd = int(std::sqrt(double(squares / n)));
    m_mode = 0;
    // The comparison is strict, so a tie between bins goes to the lower grey level.
    for (int level = 1; level < 256; ++level)
        if (m_hist[level] > m_hist[m_mode])
            m_mode = level;
    le_avg->setText(QString::number(m_mean));
    le_center->setText(QString::number(m_median));
    le_sq->setText(QString::number(m_sd));
    le_max->setText(QString::number(m_mode));
    fm_hst->update();
}

bool PW_DlgImageConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fm_hst && event->type() == QEvent::Paint) {
        paintHistogram();
        // Returning true consumes the event, so the frame's own painting does not run over the
        // histogram.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PW_DlgImageConfig::paintHistogram() {
    // A QPainter may only open on fm_hst here because this runs inside that frame's Paint event.
    QPainter p(fm_hst);
    const int h = fm_hst->height();
    p.setPen(Qt::white);
    p.setBrush(Qt::white);
    p.drawRect(fm_hst->rect());
    p.setPen(Qt::black);
    p.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    p.setFont(QFont("Microsoft YaHei", 8));
    // Bars are scaled so the tallest bin fills h-20 pixels, leaving the bottom 20 for ticks and
    // labels. With h = 120 and top = 400, a bin of 100 draws a bar 25 pixels high.
    int top = 0;
    for (int c : m_hist)
        top = qMax(top, c);
    for (int i = 0; i < 256; ++i) {
        // One pixel column per level: filled, so that a pen's width cannot spill into the next.
        if (i > 0 && i % 50 == 0) {
            p.drawText(i - 10, h, QString::number(i));
            p.fillRect(i, h - 20, 1, 6, Qt::black);
        } else if (i % 10 == 0) {
            p.fillRect(i, h - 20, 1, 3, Qt::black);
        }
        if (top > 0 && m_hist[i] > 0) {
            const int bar = int(std::int64_t(m_hist[i]) * (h - 20) / top);
            p.fillRect(i, h - 20 - bar, 1, bar, Qt::black);
        }
    }
}

void PW_DlgImageConfig::on_pb_hst_clicked() {
    const int lo = sb_hst_min->value();
    const int hi = sb_hst_max->value();
    // An empty or reversed output range returns without touching the picture or calling toolTail.
    if (hi - lo <= 0 || m_work->isNull())
        return;
    PixelView view(*m_work);
    const double n = double(view.width()) * view.height();
    if (!(n > 0.0))
        return;
    // The cumulative counts come from m_hist, so they are only right if the histogram matches the
    // working picture; toolTail keeps the two in step.
    int cumulative[256];
    std::int64_t running = 0;
    for (int level = 0; level < 256; ++level) {
        running += m_hist[level];
        cumulative[level] = int(running);
    }
    view.forEachPixel([&](int i) {
        const int v = view.pixel(i);
        // Each level maps to lo plus its cumulative share times the output width, truncated. With
        // lo 0, hi 255 and half the pixels at or below v, v becomes 127.
        view.setPixel(i, int(lo + cumulative[v] / n * (hi - lo)));
    });
    toolTail();
}

void PW_DlgImageConfig::on_pb_revert_clicked() {
    // Reloads the working picture from the record's file, dropping every tool applied since the
    // last load.
    if (m_data)
        loadWorkingImage(m_data->file);
    toolTail();
}

void PW_DlgImageConfig::on_pb_save_clicked() {
    if (!m_data || m_work->isNull())
        return;
    const QFileInfo info(m_data->file);
    // The copy goes beside the original, named baseName plus "_." plus the last suffix: "a.b.png"
    // becomes "a_.png".
    const QString target = QDir(info.canonicalPath()).filePath(info.baseName() + "_." + info.suffix());
    if (QFileInfo::exists(target)) {
        // An earlier save of the same picture is only replaced when the user says so.
        QMessageBox ask(
            QMessageBox::Question, windowTitle(),
            tr("%1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(target)),
            QMessageBox::Yes | QMessageBox::No, this);
        ask.setTextFormat(Qt::PlainText);
        if (NQ_DialogRunner::run(&ask) != QMessageBox::Yes)
            return;
    }
    // The record and the path field switch to the new file only if the write succeeds; a failed
    // save leaves both unchanged and shows no message.
    if (m_work->save(target)) {
        le_file->setText(target);
        m_data->file = target;
    }
}
