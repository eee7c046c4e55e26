// Settings of the application itself (not of the user), read from Settings.json in the read-only
// application data folder.
#pragma once

#include <string>

#include "game/Framework/Json/JsonFields.h"

class Settings {
public:
    /// The full privacy policy: an https address, or "Pages/privacy.html" for the page shipped in the
    /// application data.
    std::string privacyPolicyUrl;

    /// JSON members, in file order.
    static constexpr auto fields() { return std::tuple{JsonField("privacyPolicyUrl", &Settings::privacyPolicyUrl)}; }
};
