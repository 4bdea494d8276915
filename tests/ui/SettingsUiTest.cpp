/*
 * Drives the settings form with Qt Test as an operator would. Each test builds a Window, which
 * loads profile 0 from an empty temporary folder, shows the form and empties the dialog log. The
 * test then clicks, types or triggers actions and checks widget visibility, text and the stored
 * configuration. ScriptedDialogs records each message box the form raises and supplies queued
 * answers, and widgets are found by object name.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/Form1.h"

namespace torva::ui {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

// Members are built in declaration order, so dialogs and clock exist before form, which is given
// both, and they are destroyed after it.
struct Window {
    TempDir dir;
    ScriptedDialogs dialogs;
    SettableClock clock{{2026, 12, 9, 9, 30, 0}};
    Form1 form{dialogs, clock, HostIdentity{"pc", "192.0.2.1"}};

    Window() {
        form.load(0, dir.path());  // no configuration file: edit mode refused
        form.show();
        // Dialogs raised during loading are dropped, so a test counts only those its own steps
        // cause.
        dialogs.shown.clear();
    }
    template <typename W>
    W* get(const QString& name) {
        W* w = form.findChild<W*>(name);
        // A missing name is reported and the test goes on, with get returning null.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

TEST(SettingsUi, PanelsOpenOneAtATimeAndOcultarRestoresTheButtons) {
    Window w;
    auto* servidor = w.get<QPushButton>("CmdServidor");
    EXPECT_FALSE(w.get<QGroupBox>("FmeServidor")->isVisible());
    QTest::mouseClick(servidor, Qt::LeftButton);
    EXPECT_TRUE(w.get<QGroupBox>("FmeServidor")->isVisible());
    // Opening one panel hides every panel button, its own included; CmdFmeservidor closes the
    // panel and brings them back.
    EXPECT_FALSE(servidor->isVisible());
    EXPECT_FALSE(w.get<QPushButton>("CmdRutas")->isVisible());
    QTest::mouseClick(w.get<QPushButton>("CmdFmeservidor"), Qt::LeftButton);
    EXPECT_FALSE(w.get<QGroupBox>("FmeServidor")->isVisible());
    EXPECT_TRUE(servidor->isVisible());

    QTest::mouseClick(w.get<QPushButton>("CmdDatosFirma"), Qt::LeftButton);
    EXPECT_TRUE(w.get<QGroupBox>("FmeFEA")->isVisible());
    // Signing cannot be switched on without key, certificate and pass phrase.
    w.form.state().config.set(slot::kKeyPassword, "");
    // With the pass phrase empty the click is undone: the box stays clear, kSign keeps "0" and one
    // message box is shown.
    w.get<QCheckBox>("ChkFirmar")->click();
    EXPECT_FALSE(w.get<QCheckBox>("ChkFirmar")->isChecked());
    EXPECT_EQ(w.form.state().config.get(slot::kSign), "0");
    EXPECT_EQ(w.dialogs.shown.size(), 1u);
}

TEST(SettingsUi, DoubleClickOnThePictureTogglesTheHiddenFields) {
    Window w;
    // A profile without a configuration file starts with them shown.
    auto* host = w.get<QLineEdit>("TxtConfiguration(0)");
    EXPECT_TRUE(host->isVisible());
    // Image3(1) hides the fields and Image3(0) shows them again; fields 0, 2 and 17 sample the
    // set.
    QTest::mouseDClick(w.get<QWidget>("Image3(1)"), Qt::LeftButton);
    EXPECT_FALSE(host->isVisible());
    EXPECT_FALSE(w.get<QLineEdit>("TxtConfiguration(2)")->isVisible());
    EXPECT_FALSE(w.get<QLineEdit>("TxtConfiguration(17)")->isVisible());
    QTest::mouseDClick(w.get<QWidget>("Image3(0)"), Qt::LeftButton);
    EXPECT_TRUE(host->isVisible());
}

// The FTP password and the key's pass phrase show "*" for each character typed.
TEST(SettingsUi, SecretFieldsShowAsterisks) {
    Window w;
    for (const char* name : {"TxtConfiguration(2)", "TxtConfiguration(15)"}) {
        auto* field = w.get<QLineEdit>(QString::fromLatin1(name));
        EXPECT_EQ(field->echoMode(), QLineEdit::Password) << name;
        // The mask character is asked of the field's own style, so it must be set to '*' for that
        // field.
        EXPECT_EQ(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field),
                  '*')
            << name;
    }
}

TEST(SettingsUi, SliderAndBoxesFollowEachOther) {
    Window w;
    auto* slider = w.get<QSlider>("SldControl");
    auto* minutes = w.get<QLineEdit>("TxtMinSldControl");
    auto* seconds = w.get<QLineEdit>("TxtSegSldControl");
    // The slider holds seconds, starting at 30; the boxes split it into minutes and seconds.
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(seconds->text(), "30");

    slider->setValue(125);  // as the operator scrolls
    // 125 s gives 125 / 60 = 2 minutes and 125 % 60 = 5 seconds.
    EXPECT_EQ(minutes->text(), "2");
    EXPECT_EQ(seconds->text(), "5");
    EXPECT_EQ(w.form.state().gauges.progress(), 1);

    minutes->setText("1");
    seconds->setText("30");
    emit seconds->editingFinished();
    // Finishing an edit recombines the boxes: 1 × 60 + 30 = 90.
    EXPECT_EQ(slider->value(), 90);

    minutes->setText("7");
    emit minutes->editingFinished();
    // Seven minutes is refused: the slider keeps 90 and both boxes are rewritten from it.
    EXPECT_EQ(slider->value(), 90);
    EXPECT_EQ(minutes->text(), "1");
    EXPECT_EQ(seconds->text(), "30");

    minutes->setText("0");
    seconds->setText("5");
    emit seconds->editingFinished();
    // 0 min 5 s is raised to 10 s, and the seconds box is corrected to match.
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(seconds->text(), "10");
}

TEST(SettingsUi, ServerOptionsFollowEditModeAndCopyTheirServer) {
    Window w;
    auto& config = w.form.state().config;
    config.set(slot::kPrimaryServer, "pri");
    config.set(slot::kSecondaryServer, "sec");
    auto* secundario = w.get<QWidget>("OpnSecundario");
    EXPECT_FALSE(secundario->isEnabled());
    // The option is disabled outside edit mode; the queued Yes is the answer given when
    // Menu_Configure asks.
    w.dialogs.answer(DialogAnswer::Yes);
    w.form.findChild<QAction*>("Menu_Configure")->trigger();
    EXPECT_TRUE(secundario->isEnabled());
    QTest::mouseClick(w.get<QPushButton>("CmdServidor"), Qt::LeftButton);
    QTest::mouseClick(secundario, Qt::LeftButton);
    // Choosing the secondary option copies kSecondaryServer into field 0; field 5 stays read-only
    // and field 8 editable.
    EXPECT_EQ(w.get<QLineEdit>("TxtConfiguration(0)")->text(), "sec");
    EXPECT_TRUE(w.get<QLineEdit>("TxtConfiguration(5)")->isReadOnly());
    EXPECT_FALSE(w.get<QLineEdit>("TxtConfiguration(8)")->isReadOnly());
}

}  // namespace
}  // namespace torva::ui

namespace torva::ui {
namespace {

// "Conexión segura (TLS)" goes to the profile's own settings file when the
// configuration is saved, and comes back ticked at the next load.
TEST(SettingsUi, TheSecureConnectionBoxIsSavedBesideTheConfiguration) {
    Window w;
    QTest::mouseClick(w.get<QPushButton>("CmdServidor"), Qt::LeftButton);
    auto* box = w.get<QCheckBox>("ChkSeguro");
    EXPECT_EQ(box->text(), QStringLiteral("Conexión segura (TLS)"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    box->click();
    EXPECT_TRUE(w.form.state().config.settings().secure);
    EXPECT_TRUE(w.form.state().config.modified());
    w.get<QAction>("Menu_GuardaConf")->trigger();
    // Saving writes only the TLS line, ending in CRLF, to odbc0.ini in the profile folder.
    EXPECT_EQ(test::readBytes(w.dir.file("odbc0.ini")), "TLS=1\r\n");

    ScriptedDialogs dialogs;
    // A second form loading the same folder shows the box ticked, so the flag is read back from
    // that file.
    Form1 again{dialogs, w.clock, HostIdentity{"pc", "192.0.2.1"}};
    again.load(0, w.dir.path());
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("ChkSeguro"))->isChecked());
}

}  // namespace
}  // namespace torva::ui
