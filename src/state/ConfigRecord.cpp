/*
 * Holds the configuration's 23 text slots and the profile's own settings, tracks the modified flag
 * and tells observers of each change. Flag slots are plain text that reads as checked when its
 * leading number is 1.
 */
#include "state/ConfigRecord.h"

#include "platform/Text.h"

namespace torva {

const std::array<const char*, slot::kCount>& ConfigRecord::initialTexts() {
    // Slot texts a new record starts with, one per slot in slot order; of the flag slots, 12, 18
    // and 22 start as "1".
    static constexpr std::array<const char*, slot::kCount> kInitial = {"Host(0)",
                                                                       "User(1)",
                                                                       "Password",
                                                                       "ENV(3)",
                                                                       "REC(4)",
                                                                       "Inferior(5)",
                                                                       "Superior(6)",
                                                                       "21",
                                                                       "Host(8)",
                                                                       "Host(9)",
                                                                       "m,b,c,s,t,e,f,e",
                                                                       "m,r,c,x,t,r,a,a",
                                                                       "1",
                                                                       "Archivo KEY (13)",
                                                                       "Archivo CER (14)",
                                                                       "Contraseña (15) ",
                                                                       "(16) No se usa",
                                                                       "24",
                                                                       "1",
                                                                       "Rutas(19)",
                                                                       "ENV(20)",
                                                                       "REC(21)",
                                                                       "1"};
    return kInitial;
}

ConfigRecord::ConfigRecord() {
    // Filled without set(), so a new record is neither modified nor announced to observers.
    for (int i = 0; i < slot::kCount; ++i) {
        slots_[index(i)] = initialTexts()[index(i)];
    }
}

void ConfigRecord::set(int i, std::string text) {
    // at() throws std::out_of_range for an index outside 0 to 22 before anything changes; equal
    // text returns without marking or notifying.
    if (slots_.at(index(i)) == text) {
        return;
    }
    slots_[index(i)] = std::move(text);
    modified_ = true;
    notify([i](MainObserver& o) { o.slotChanged(i); });
}

void ConfigRecord::loadSettings(ProfileSettings settings) {
    // Notifies even when the new settings equal the old ones.
    settings_ = std::move(settings);
    notify([](MainObserver& o) { o.settingsChanged(); });
}

void ConfigRecord::setSecure(bool on) {
    // Marked modified even when the click leaves secure as it was; only a real change notifies.
    modified_ = true;
    if (settings_.secure != on) {
        settings_.secure = on;
        notify([](MainObserver& o) { o.settingsChanged(); });
    }
}

bool ConfigRecord::flag(int i) const {
    // A leading number of 0, or any value but 1, reads as unchecked.
    return leadingNumber(slots_.at(index(i))) == 1.0;
}

void ConfigRecord::setFlag(int i, bool checked) {
    set(i, checked ? "1" : "0");
    modified_ = true;
}

std::string ConfigRecord::patente() const {
    // For a user "ABC1234" this gives "1234".
    return rightChars(slots_[slot::kUser], 4);
}

bool ConfigRecord::isFlagSlot(int i) {
    // The five slots mirrored by check boxes: 12, 16, 18, 19 and 22.
    return i == slot::kPassive || i == slot::kSign || i == slot::kAutoSend || i == slot::kRoutes ||
           i == slot::kPurge;
}

}  // namespace torva
