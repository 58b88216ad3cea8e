#pragma once
// The fallback advertising network's SDK as the game sees it. It reports on the frame thread,
// during a later frame than the call that asked; never inside that call.

#include <functional>
#include <string>

namespace Platform {

enum class FallbackInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class FallbackLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class FallbackShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing, InternalError };
enum class FallbackShowCompletionState { Skipped, Completed, Unknown };
enum class FallbackBannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// Names as the SDK writes them: "NO_FILL", "COMPLETED", "BOTTOM_CENTER" …
const char* FallbackErrorName(FallbackInitializationError error);
const char* FallbackErrorName(FallbackLoadError error);
const char* FallbackErrorName(FallbackShowError error);
const char* FallbackCompletionName(FallbackShowCompletionState state);
const char* FallbackBannerPositionName(FallbackBannerPosition position);

class FallbackInitializationListener {
public:
    virtual ~FallbackInitializationListener() = default;
    virtual void OnFallbackInitComplete() = 0;
    virtual void OnFallbackInitFailed(FallbackInitializationError error, const std::string& message) = 0;
};

class FallbackLoadListener {
public:
    virtual ~FallbackLoadListener() = default;
    virtual void OnFallbackAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnFallbackAdFailedToLoad(const std::string& adUnitId, FallbackLoadError error, const std::string& message) = 0;
};

class FallbackShowListener {
public:
    virtual ~FallbackShowListener() = default;
    virtual void OnFallbackAdShowFailure(const std::string& adUnitId, FallbackShowError error, const std::string& message) = 0;
    virtual void OnFallbackAdShowStart(const std::string& adUnitId) = 0;
    virtual void OnFallbackAdShowClick(const std::string& adUnitId) = 0;
    virtual void OnFallbackAdShowComplete(const std::string& adUnitId, FallbackShowCompletionState state) = 0;
};

struct FallbackBannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct FallbackBannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

// A listener that is also a scene object or component is called only while it is live; the
// game passes its components.
class FallbackAdsSdk {
public:
    virtual ~FallbackAdsSdk() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, FallbackInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& adUnitId, FallbackLoadListener* listener) = 0;
    virtual void Show(const std::string& adUnitId, FallbackShowListener* listener) = 0;

    virtual void BannerSetPosition(FallbackBannerPosition position) = 0;
    virtual void BannerLoad(const std::string& adUnitId, FallbackBannerLoadOptions options) = 0;
    virtual void BannerShow(const std::string& adUnitId, FallbackBannerOptions options) = 0;
    virtual void BannerHide(bool destroy) = 0;
};

} // namespace Platform
