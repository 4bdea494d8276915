#include "common/Window.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>

#include "common/Office.h"
#include "transport/curl/CurlFtpClient.h"
#include "ui/Form1.h"

namespace torva::bench {

DialogAnswer QuietDialogs::message(const std::string&, const std::string& text, DialogIcon,
                                   DialogButtons) {
    std::printf("  message: %s\n", text.c_str());
    return DialogAnswer::No;
}

void QuietDialogs::showComponentError(int code) {
    std::printf("  error window %d\n", code);
}

GapProbe::GapProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const auto now = Steady::now();
        longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
        last_ = now;
    });
}

void GapProbe::start() {
    longest_ = 0;
    last_ = Steady::now();
    timer_.start();
}

double GapProbe::stopMs() {
    // What is left of the event processing counts too.
    QCoreApplication::processEvents();
    timer_.stop();
    return longest_ * 1000;
}

WindowPass::WindowPass() = default;
WindowPass::~WindowPass() = default;

void WindowPass::open(const Office& office) {
    curl_ = std::make_unique<CurlFtpClient>();
    form_ = std::make_unique<ui::Form1>(dialogs_, clock_, HostIdentity{"pc", "127.0.0.1"});
    form_->setFtpClient(curl_.get());
    form_->load(0, office.local.path());
    form_->resize(1000, 700);
    form_->show();
    // Every tab painted once, as an operator's window has been long before
    // Iniciar: the first paint of a tab loads its fonts.
    auto* tabs = form_->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    for (int i = tabs->count() - 1; i >= 0; --i) {
        tabs->setCurrentIndex(i);
        form_->grab();
    }
    QCoreApplication::processEvents();
}

bool WindowPass::start() {
    GapProbe probe;
    probe.start();
    form_->findChild<QPushButton*>(QStringLiteral("Start_Button"))->click();
    gapMs_ = probe.stopMs();
    return true;
}

void WindowPass::close() {
    form_.reset();
    curl_.reset();
}

std::size_t WindowPass::sent() const {
    return form_->state().lists.get(ListId::Enviados).size();
}

std::size_t WindowPass::received() const {
    return form_->state().lists.get(ListId::Recibidos).size();
}

}  // namespace torva::bench
