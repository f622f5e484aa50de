#pragma once
// The plain values the stand-in ad network speaks in, shaped like those of
// the mobile ad SDKs: a request with its extras, an error, the value an ad
// earned, a reward, what a response came from, banner sizes and positions,
// and the state of each adapter after initialisation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace furrow::kits::ads {

// The kinds of ad the network serves.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
// "banner", "interstitial", "rewarded", "rewarded interstitial", "app open".
std::string_view formatName(AdFormat format);

// Where a banner sits on the screen (inside the safe area).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The screen orientation an app-open ad is laid out for.
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait };

// A banner's size in density-independent points (1 dp is 1/360 of a
// landscape phone's height).
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;  // an anchored adaptive banner spans the safe area's width

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // The anchored adaptive size for the current orientation at `widthDp`:
    // full width, about a sixth of its width tall up to 90 dp (landscape
    // phones get the 50 dp of a plain banner).
    static AdSize AnchoredAdaptive(int widthDp);
};

// One ad request. Every request the game makes carries one fixed extra pair.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;

    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    // The value of an extra, or nothing when the request has none of that key.
    std::optional<std::string> extra(std::string_view key) const;
};

// Why a load or a show failed. Codes follow the usual SDK meanings.
struct AdError {
    enum Code : int {
        InternalError = 0,
        InvalidRequest = 1,
        NetworkError = 2,
        NoFill = 3,
        AdAlreadyUsed = 4,
        AdNotReady = 5,
        AppNotInForeground = 6,
    };
    int code = InternalError;
    std::string message;
    std::string domain = "com.furrow.ads";

    std::string GetMessage() const { return message; }
};

// What an ad earned: micros of the currency (1 000 000 is one unit).
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    std::int64_t Value = 0;
    std::string CurrencyCode = "USD";
    Precision precision = Precision::Estimated;
};

// A rewarded ad's reward as the network reports it.
struct Reward {
    std::string Type = "coins";
    double Amount = 1.0;
};

// Where a filled ad came from.
struct ResponseInfo {
    std::string responseId;
    std::string adapter;   // the adapter that filled it
    std::string creative;  // the house ad shown
    int creativeIndex = 0; // which of the house pictures draws it
    // One line describing the response, for the log.
    std::string ToString() const;
};

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State InitializationState = State::NotReady;
    std::string Description;
    int LatencyMillis = 0;
};
// The adapters in the order the network reports them.
using AdapterStatusMap = std::vector<std::pair<std::string, AdapterStatus>>;

struct InitializationStatus {
    AdapterStatusMap adapters;
    const AdapterStatusMap& getAdapterStatusMap() const { return adapters; }
};

}  // namespace furrow::kits::ads
