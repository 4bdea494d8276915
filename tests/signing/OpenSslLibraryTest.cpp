/*
 * Tests of OpenSslSigningLibrary through SigningFixture, which provides the file to sign, the key
 * and certificate paths, the configuration, the library and scripted dialogs; the loops call SetUp
 * again to start each case over. A signature is appended to the file in place. separaFirmas splits
 * the signed bytes into content and signatures, and the signature is then checked by the verify
 * tool, by verificaArchivoFirmado and, where the host allows, by the openssl command line. Signing
 * happens either in one FirmaArchivo call or as a BuscaCurpsG search followed by
 * GeneraFirmaDigitalG on the records that search filled. Every refusal must leave the file's bytes
 * and the folder's entry count unchanged and show exactly one message.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TailRewrite.h"
#include "signing/FirmaArchivo.h"
#include "signing/openssl/OpenSslSigningLibrary.h"
#include "signing/openssl/Signature.h"
#include "signing/openssl/SignedFileCheck.h"
#include "signing/SignedFile.h"
#include "signing/SigningCodes.h"
#include "signing/SigningFixture.h"

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace torva::test {
namespace {

using OpenSslLibrary = SigningFixture;

// The number of entries in the folder; a temporary or journal file left behind raises it.
std::size_t entries(const std::string& dir) {
    std::error_code ec;
    return listDirectory(dir, ec).size();
}

TEST_F(OpenSslLibrary, SignsInPlaceAndTheSignatureVerifies) {
    ASSERT_EQ(sign(), firma::kFirmado);
    EXPECT_TRUE(dialogs.shown.empty());
    // busyDepth of zero means every busy indication opened during signing was closed.
    EXPECT_EQ(dialogs.busyDepth, 0);

    const std::string bytes = readBytes(file);
    const ArchivoFirmado signedFile = separaFirmas(bytes);
    EXPECT_EQ(signedFile.contenido, samplePedimento());
    ASSERT_EQ(signedFile.firmas.size(), 1u);
    EXPECT_EQ(signedFile.firmas[0].curp, kCurp);
    EXPECT_EQ(signedFile.firmas[0].certificado, "1092");  // serial 4242
    EXPECT_EQ(entries(dir.path()), 3u);                   // no temporary file left

    // The verification command, as a person runs it; its words name what it
    // checked: this certificate signed on behalf of the CURP.
    EXPECT_EQ(verifyTool(file, cerPath), 0);
    // The first line names the certificate and its subject; the second says what was checked and
    // what was not.
    EXPECT_EQ(verificaArchivoFirmado(file, cerPath).lines,
              (std::vector<std::string>{
                  "certificate 1092, subject "
                  "serialNumber=GODE561231HDFRRN09,CN=AGENTE ADUANAL DE PRUEBA",
                  std::string(kCurp) +
                      ": certificate 1092 signed the content on behalf of this CURP, which the "
                      "file names (whether the CURP is the certificate holder's is not "
                      "checked)"}));
    const std::string otherCer = dir.file("otro.cer");
    // A certificate with the same serial number but from the other key, so the signature must fail
    // on the key and not on the number.
    writeCertificate(makeCertificate(otherKey_.get(), -1, 30, 4242).get(), otherCer, CertForm::Pem);
    EXPECT_EQ(verifyTool(file, otherCer), 1);  // same number, other key
    EXPECT_EQ(verificaArchivoFirmado(file, otherCer).code, verifica::kFirmaInvalida);

    // The openssl command line checks the same signature over the same bytes.
    writeBytes(dir.file("content.bin"), signedFile.contenido);
    // The decoded signature's raw bytes, for openssl dgst -signature.
    writeBytes(dir.file("sig.bin"), *ossl::fromBase64(signedFile.firmas[0].firma));
    writePublicKeyPem(cert_.get(), dir.file("pub.pem"));
    const std::string dgst = std::string(TORVA_OPENSSL) + " dgst -sha256 -verify " +
                             dir.file("pub.pem") + " -signature " + dir.file("sig.bin") + " ";
    // The openssl command runs only where the host can run it.
    if (kHostCommands) {
        EXPECT_EQ(run(dgst + dir.file("content.bin")), 0);
    }

    // One changed byte, and neither accepts it.
    std::string tampered = bytes;
    // One digit of the content changes while the appended signature stays the same.
    tampered[bytes.find("4001234")] = '5';
    writeBytes(file, tampered);
    EXPECT_EQ(verifyTool(file, cerPath), 1);
    // The changed content goes to dgst with the old signature, so it must exit 1.
    writeBytes(dir.file("content.bin"), separaFirmas(tampered).contenido);
    if (kHostCommands) {
        EXPECT_EQ(run(dgst + dir.file("content.bin")), 1);
    }
}

// Folders named outside ASCII, as an installation in "Instalación" has: the
// tool takes them as given on every system, and a missing file is a failed
// check, not a crash.
TEST_F(OpenSslLibrary, VerifyToolTakesNamesOutsideAscii) {
    ASSERT_EQ(sign(), firma::kFirmado);
    const std::string folder = dir.file("Instalación Año 2026");
    makeDirectory(folder);
    const std::string movedFile = joinPath(folder, "m1234001.123");
    const std::string movedCer = joinPath(folder, "agente ñandú.cer");
    writeBytes(movedFile, readBytes(file));
    writeBytes(movedCer, readBytes(cerPath));
    EXPECT_EQ(verifyTool(movedFile, movedCer), 0);
    // A file that does not exist gives exit code 1, the same as a failed check.
    EXPECT_EQ(verifyTool(joinPath(folder, "m1234001.124"), movedCer), 1);
    // Given only the file and no certificate, the tool exits 2, apart from a failed check's 1.
    EXPECT_EQ(runProgram(TORVA_VERIFY_TOOL, {movedFile}), 2);
}

TEST_F(OpenSslLibrary, EveryRefusalHasItsCodeAndLeavesTheFileAlone) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        FirmaCode code;
        std::uint8_t tipo = 0;
    };
    // Rewrites the certificate as DER from the same key, with the given validity bounds passed to
    // makeCertificate.
    const auto certFor = [&](long from, long to) {
        writeCertificate(makeCertificate(key_.get(), from, to).get(), cerPath, CertForm::Der);
    };
    const Case cases[] = {
        {"wrong pass phrase", [&] { config.set(slot::kKeyPassword, "secreta#2024"); },
         firma::kContrasenaIncorrecta},
        {"empty pass phrase", [&] { config.set(slot::kKeyPassword, ""); },
         firma::kContrasenaIncorrecta},
        {"not a key", [&] { writeBytes(keyPath, "-----BEGIN CERTIFICATE-----\n"); },
         firma::kKeyCorrompido},
        {"garbage key", [&] { writeBytes(keyPath, std::string(600, '\x30')); },
         firma::kKeyCorrompido},
        {"key of another certificate",
         [&] { writeKey(otherKey_.get(), keyPath, kPassPhrase, KeyForm::EncryptedDer); },
         firma::kKeyNoCorresponde},
        {"no certificate", [&] { config.set(slot::kCertFile, dir.file("none.cer")); },
         firma::kCertificadoIlegible},
        {"garbage certificate", [&] { writeBytes(cerPath, "xx"); }, firma::kCertificadoIlegible},
        {"expired certificate", [&] { certFor(-60, -1); }, firma::kCertificadoVencido},
        {"certificate not valid yet", [&] { certFor(2, 60); }, firma::kCertificadoVencido},
        {"two 201 records",
         [&] { writeBytes(file, "500|1|\r\n201|a|" + std::string(kCurp) + "|\r\n201|b|\r\n"); },
         firma::kVariosRegistros201},
        {"unknown document type", [] {}, firma::kTipoNoValido, 5},
        {"no signer in the file", [&] { writeBytes(file, "500|1|\r\n801|x|\r\n"); },
         firma::kSinFirmantes},
        {"rename refused (read-only file)", [&] { setReadOnly(file, true); }, firma::kNoSeRenombro},
        {"journal impossible", [&] { makeDirectory(tailJournalPathFor(file)); },
         firma::kSinArchivoTemporal},
        // A key that exists at a path longer than the record's field.
        {"KEY path cut to its field",
         [&] {
             // A folder of 150 characters holding a key file of more than 150, so the path is
             // longer than the record's field.
             const std::string deep = dir.file(std::string(150, 'k'));
             makeDirectory(deep);
             const std::string longKey = deep + "/" + std::string(150, 'k') + ".key";
             writeKey(key_.get(), longKey, kPassPhrase, KeyForm::EncryptedDer);
             config.set(slot::kKeyFile, longKey);
         },
         firma::kDatosCortados},
    };
    for (const Case& c : cases) {
        // SetUp restores the files and the configuration; the dialogs are replaced so that texts()
        // holds only this case's message.
        SetUp();
        dialogs = ScriptedDialogs();
        c.arrange();
        // Snapshot of the bytes and the entry count, compared after the refusal.
        const std::string before = readBytes(file);
        const std::size_t count = entries(dir.path());
        // Every refusal gives kRespuestaAceptar and exactly the message mensajeFirma builds for
        // the case's code.
        EXPECT_EQ(sign(c.tipo), firma::kRespuestaAceptar) << c.what;
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{mensajeFirma(c.code, file)}) << c.what;
        EXPECT_EQ(readBytes(file), before) << c.what;
        EXPECT_EQ(entries(dir.path()), count) << c.what;
        EXPECT_EQ(dialogs.busyDepth, 0);
        // The read-only case must be undone so that the next SetUp can rewrite the file.
        setReadOnly(file, false);
    }
}

#ifdef __linux__
// The disk fills while the signature is written (the file size limit
// stands for it): the file is left as it was and no journal stays.
TEST_F(OpenSslLibrary, ADiskThatFillsPartWayLeavesTheFileAsItWas) {
    std::string big = samplePedimento();
    // The file grows past four read pieces, so that writing it passes the lowered size limit
    // partway.
    while (big.size() < 4 * kPiezaLectura) {
        big += "502|" + std::string(200, 'a') + "|\r\n";
    }
    writeBytes(file, big);
    const std::size_t count = entries(dir.path());
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = limit;
    // Only the soft limit is lowered, to one read piece.
    lowered.rlim_cur = kPiezaLectura;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const FirmaResult code = sign();
    // The limit and the handler are restored before any expectation, so a failed check cannot
    // leave them lowered.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(code, firma::kRespuestaAceptar);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{mensajeFirma(firma::kSinArchivoTemporal, file)});
    EXPECT_TRUE(readBytes(file) == big);
    EXPECT_EQ(entries(dir.path()), count);
}
#endif

TEST_F(OpenSslLibrary, AcceptsPkcs8DerOrPemAndCertificatesInEitherForm) {
    struct Case {
        const char* what;
        std::function<void()> writeKeyFile;
        CertForm cert;
    };
    const Case cases[] = {
        {"encrypted DER",
         [&] { writeKey(key_.get(), keyPath, kPassPhrase, KeyForm::EncryptedDer); }, CertForm::Pem},
        {"encrypted PEM",
         [&] { writeKey(key_.get(), keyPath, kPassPhrase, KeyForm::EncryptedPem); }, CertForm::Der},
        {"plain DER", [&] { writeKey(key_.get(), keyPath, "", KeyForm::PlainDer); }, CertForm::Der},
        // The form the authority issues: PKCS#8 DER with 3DES, made by the command line
        // (under Wine by the library, the same form).
        {"3DES DER by openssl",
         [&] {
             // Without host commands, the test writes the same 3DES form itself.
             if (!kHostCommands) {
                 writeKey(key_.get(), keyPath, kPassPhrase, KeyForm::TripleDesDer);
                 return;
             }
             // A plain DER key, which openssl pkcs8 then encrypts with PBE-SHA1-3DES into keyPath
             // under the fixture's pass phrase.
             writeKey(key_.get(), dir.file("plain.key"), "", KeyForm::PlainDer);
             ASSERT_EQ(
                 run(std::string(TORVA_OPENSSL) +
                     " pkcs8 -topk8 -inform DER -outform DER -v1 PBE-SHA1-3DES -in " +
                     dir.file("plain.key") + " -out " + keyPath + " -passout pass:" + kPassPhrase),
                 0);
         },
         CertForm::Der},
    };
    for (const Case& c : cases) {
        // SetUp starts each case over; the key and the certificate are then written in the case's
        // forms.
        SetUp();
        c.writeKeyFile();
        writeCertificate(cert_.get(), cerPath, c.cert);
        EXPECT_EQ(sign(), firma::kFirmado) << c.what;
        EXPECT_EQ(verificaArchivoFirmado(file, cerPath).code, verifica::kValida) << c.what;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OpenSslLibrary, SigningAgainReplacesTheSignatureAndFindsTheFileByAnyCase) {
    // The name is given in another case than the fixture's file; FirmaArchivo may rewrite path,
    // which is checked next.
    std::string path = dir.file("M1234001.123");
    std::uint8_t tipo = 0;
    ASSERT_EQ(FirmaArchivo(path, tipo, config, library, dialogs), firma::kFirmado);
    // The search gave back a name of the file (on POSIX, the name it has).
    EXPECT_TRUE(std::filesystem::equivalent(toFsPath(path), toFsPath(file)));
    // Signing again replaces the signature instead of adding one, so one signature remains.
    ASSERT_EQ(FirmaArchivo(path, tipo, config, library, dialogs), firma::kFirmado);
    const ArchivoFirmado signedFile = separaFirmas(readBytes(file));
    EXPECT_EQ(signedFile.contenido, samplePedimento());
    EXPECT_EQ(signedFile.firmas.size(), 1u);
    EXPECT_EQ(verifyTool(file, cerPath), 0);
}

// The search keeps the bytes it read for the signature; a file changed in
// between is read again, so what is signed is what the file holds.
TEST_F(OpenSslLibrary, AFileChangedBetweenSearchAndSignatureIsReadAgain) {
    RegistrosFirma records{};
    std::string path = file;
    // The search fills the records; the key, certificate and pass phrase fields are then written
    // with a closing NUL.
    ASSERT_EQ(library.BuscaCurpsG(path, 0, records), firma::kOk);
    escribeCampo(records[0], CampoFirma::ArchivoKey, keyPath + '\0');
    escribeCampo(records[0], CampoFirma::ArchivoCer, cerPath + '\0');
    escribeCampo(records[0], CampoFirma::Contrasena, std::string(kPassPhrase) + '\0');

    // The content keeps its size and only its bytes change, so the modification time, moved two
    // seconds ahead, also marks the change.
    std::string changed = samplePedimento();  // same size, other bytes
    changed[changed.find("3420")] = '9';
    writeBytes(file, changed);
    const auto later = std::filesystem::last_write_time(toFsPath(file)) + std::chrono::seconds(2);
    std::filesystem::last_write_time(toFsPath(file), later);

    ASSERT_EQ(library.GeneraFirmaDigitalG(path, 0, records), firma::kOk);
    // The signed content is the changed bytes, not those the search read.
    EXPECT_EQ(separaFirmas(readBytes(file)).contenido, changed);
    EXPECT_EQ(verifyTool(file, cerPath), 0);
}

// The search only reads; a search that no signature follows, or one refused,
// leaves no temporary file and the file as it was.
TEST_F(OpenSslLibrary, ASearchWithoutItsSignatureLeavesNoTemporaryFile) {
    RegistrosFirma records{};
    std::string path = file;
    {
        // This instance searches and is destroyed without signing.
        OpenSslSigningLibrary alone;
        ASSERT_EQ(alone.BuscaCurpsG(path, 0, records), firma::kOk);
    }
    EXPECT_EQ(entries(dir.path()), 3u);

    ASSERT_EQ(library.BuscaCurpsG(path, 0, records), firma::kOk);
    // Searching twice in a row also leaves no temporary file.
    ASSERT_EQ(library.BuscaCurpsG(path, 0, records), firma::kOk);  // searched again
    escribeCampo(records[0], CampoFirma::ArchivoKey, keyPath + '\0');
    escribeCampo(records[0], CampoFirma::ArchivoCer, cerPath + '\0');
    // A wrong pass phrase makes the signature step refuse after the search.
    escribeCampo(records[0], CampoFirma::Contrasena, std::string("otra") + '\0');
    EXPECT_EQ(library.GeneraFirmaDigitalG(path, 0, records), firma::kContrasenaIncorrecta);
    EXPECT_EQ(entries(dir.path()), 3u);
    // After the refused step, the file is what the fixture wrote.
    EXPECT_EQ(readBytes(file), samplePedimento());
}

}  // namespace
}  // namespace torva::test
