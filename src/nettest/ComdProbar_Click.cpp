/*
 * Sends one echo request to the tests tab's host, but only when tests are enabled and the probe
 * button is free. The three test buttons are held for the request. A failure shows a red comment
 * when it is a socket failure, then a message with the address and host.
 */
#include "nettest/ComdProbar_Click.h"

#include <string>

namespace torva {

void ComdProbar_Click(PruebasContext& ctx) {
    if (!ctx.cycle.testsEnabled() || !ctx.pruebas.botonLibre(PruebaBoton::ComdProbar)) {
        return;
    }
    IcmpEcho* ping = ctx.ping1;
    if (!ping) {
        ctx.comenta(textoFallaSocket(EchoCode::SocketUnavailable), ColorComentario::Rojo);
        return;
    }
    EchoCode code = EchoCode::Ok;
    {
        // The braces bound enCurso, so it ends before any failure is reported.
        const PruebaEnCurso enCurso(
            ctx.pruebas, {PruebaBoton::PingTest, PruebaBoton::ComdProbar, PruebaBoton::CmdPruebas});
        ping->setTargetHost(sinBlancos(ctx.pruebas.hostName));
        ctx.pruebas.vaciaSalida();
        // The check box picks the mode. A request that is not synchronous returns Ok once the
        // socket check passes, so only socket failures reach the report then.
        ping->setSynchronous(ctx.pruebas.check1());
        code = ping->Action(EchoAction::Request);
    }
    if (ok(code)) {
        return;
    }
    if (isSocketFailure(code)) {
        ctx.comenta(textoFallaSocket(code), ColorComentario::Rojo);
    }
    ctx.dialogs.message(
        kApplicationTitle,
        "Fallo, direccion IP es " + ping->TargetAddress() + " (" + ping->TargetHost() + ")",
        DialogIcon::None, DialogButtons::Ok);
}

}  // namespace torva
