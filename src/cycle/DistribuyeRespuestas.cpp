/*
 * Copies the responses received this pass from the receive folder into each additional route
 * folder, one route at a time. Three parallel lists give each route's send letter, response letter
 * and folder, and the received list gives the response names. The copying runs off the window's
 * thread and only collects error texts. The window's thread then shows each error and writes it to
 * the fault file.
 */
#include "cycle/DistribuyeRespuestas.h"

#include <algorithm>
#include <optional>

#include "cycle/FaultFile.h"
#include "cycle/MismaCarpeta.h"
#include "names/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"

namespace torva {
namespace {

// Case-insensitive match of one character against a lower-case ASCII letter.
bool es(char c, char lower) {
    return c == lower || c == lower - 'a' + 'A';
}

bool esLetra(std::string_view letter, char lower) {
    return letter.size() == 1 && es(letter[0], lower);
}

// A name a response can have: no folder part, no control character.
bool nombreSeguro(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && !tieneControl(name) &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

// Decides by the response name n and the route's send letter s. A name starting with "r" followed
// by "a" or "b" goes to any route except letter "b", so "ra..." with "b" is refused. Any other "r"
// name goes to any route except "e". An "a" name with a dot at index 8 goes only to "e", otherwise
// only to "f". Any other name goes everywhere.
bool respuestaVaARuta(std::string_view n, std::string_view s) {
    if (n.empty()) {
        return false;
    }
    if (es(n[0], 'r')) {
        const bool conSegunda = n.size() > 1 && (es(n[1], 'a') || es(n[1], 'b'));
        return conSegunda ? !esLetra(s, 'b') : !esLetra(s, 'e');
    }
    if (es(n[0], 'a')) {
        const bool punto = n.size() > 8 && n[8] == '.';
        return punto ? esLetra(s, 'e') : esLetra(s, 'f');
    }
    return true;
}

namespace {

// Copies the received responses to their routes; what failed goes to errors.
void copyResponsesToRoutes(CycleContext& ctx, std::vector<std::string>& errors) {
    const Lists& lists = ctx.lists;
    const std::vector<std::string>& sendLetters = lists.get(ListId::ArchivosE);
    const std::vector<std::string>& responseLetters = lists.get(ListId::ArchivosR);
    const std::vector<std::string>& routes = lists.get(ListId::ReciboLocal);
    const std::vector<std::string>& received = lists.get(ListId::Recibidos);
    const std::string& receive = ctx.config.get(slot::kReceiveDir);
    // Routes past the end of the shortest list are skipped.
    const std::size_t count = std::min({sendLetters.size(), responseLetters.size(), routes.size()});
    std::optional<FolderIndex> receiveIndex;
    for (std::size_t j = 0; j < count; ++j) {
        const std::string& letter = responseLetters[j];
        // A route that is the receive folder itself would be a copy onto the same file.
        if (letter.empty() || mismaCarpeta(routes[j], receive)) {
            continue;
        }
        std::optional<FolderIndex> routeIndex;
        for (const std::string& entry : received) {
            if (!entry.starts_with(letter)) {
                continue;
            }
            // A received entry reads "name - time". Without " - " the whole entry is taken as the
            // name.
            const std::string name = entry.substr(0, entry.find(" - "));
            if (!nombreSeguro(name) || !respuestaVaARuta(name, sendLetters[j])) {
                continue;
            }
            // The receive folder is listed once for all routes. Each route's folder is listed only
            // when it first gets a file.
            if (!receiveIndex) {
                receiveIndex.emplace(resolvePath(receive));
            }
            if (!receiveIndex->contains(name)) {
                continue;  // moved or purged
            }
            if (!routeIndex) {
                routeIndex.emplace(resolvePath(routes[j]));
            }
            // A true result means the copy failed. Marking a copied name as added keeps the route
            // index current.
            if (copyFileKeepTime(receiveIndex->pathOf(name), routeIndex->pathOf(name))) {
                errors.push_back("ERROR, no se pudo copiar " + name + " a " + routes[j]);
                continue;
            }
            routeIndex->added(name);
        }
    }
}

}  // namespace

void DistribuyeRespuestas(CycleContext& ctx) {
    // Folder work, off the window's thread; its failures are told after.
    std::vector<std::string> errors;
    // Errors are only collected on the worker and reported here, in order.
    ctx.blocking([&] { copyResponsesToRoutes(ctx, errors); });
    for (std::string& error : errors) {
        ctx.captions.set(Caption::Evento, error);
        recordFault(ctx, "Distribución", "", std::move(error));
    }
}

}  // namespace torva
