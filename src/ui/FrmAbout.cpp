/*
 * A modeless About dialog that frees itself when closed. It shows the application title, the
 * version built from three version macros, a description and a usage notice. Its OK button closes
 * it, and its second button tries to start an external system information program, falling back to
 * a message box.
 */
#include "ui/FrmAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/OperatorDialogs.h"
#include "platform/ProgramDirectory.h"

namespace torva::ui {
namespace {

QLabel* label(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

}  // namespace

QString FrmAbout::applicationTitle() {
    return QString::fromUtf8(kApplicationTitle);
}

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    // Closing the dialog, including through OK, deletes the object, so no caller may keep using a
    // pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Acerca de ") + applicationTitle());

    auto* root = new QVBoxLayout(this);
    auto* title = label("lblTitle", applicationTitle(), this);
    QFont big = title->font();
    // The title gets the label's default font, four points larger and bold.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    root->addWidget(title);
    root->addWidget(label("lblVersion",
                          QStringLiteral("Version %1.%2.%3")
                              .arg(TORVA_VERSION_MAJOR)
                              .arg(TORVA_VERSION_MINOR)
                              .arg(TORVA_VERSION_PATCH),
                          this));
    root->addWidget(
        label("lblDescription", QStringLiteral("Sistema de Comunicación Segura  -  TCP/IP"), this));
    root->addWidget(label(
        "lblDisclaimer",
        QStringLiteral("Advertencia: este programa es para uso exclusivo de los agentes y "
                       "apoderados aduanales usuarios de TORVA Centro de Prevalidación. Su uso, "
                       "copia o distribución sin autorización están prohibidos."),
        this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOk"));
    ok->setDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    root->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(sysInfo, &QPushButton::clicked, this, &FrmAbout::startSystemInfo);
}

void FrmAbout::startSystemInfo() {
    const QString program = QString::fromStdString(systemInfoProgram());
    // An empty program name is never started. A start that fails makes startDetached return false,
    // and both cases end in the same message box.
    if (program.isEmpty() || !QProcess::startDetached(program, {})) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("System Information Is Unavailable At This Time"),
                                 QMessageBox::Ok);
    }
}

}  // namespace torva::ui
