/*
 * Gives each consent status a fixed lower-case text; a value outside the four enumerators falls
 * past the switch and reads as "unknown".
 */
#include "kits/consent/ConsentTypes.h"

namespace furrow::kits::consent {

std::string_view statusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::NotRequired: return "not-required";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::Obtained: return "obtained";
    }
    return "unknown";
}

}  // namespace furrow::kits::consent
