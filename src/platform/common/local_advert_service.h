// An advert service that lives on this machine and behaves like an online one: every answer
// comes at a later poll, never inside the call that asked. A banner starts showing one poll
// after it is asked for; a requested video becomes ready a few polls later; a shown video is
// dismissed a few polls after that. Nothing is drawn: it is the stand-in that lets the game's
// advert steps run (and be tested) on the "android" model.
#pragma once

#include "platform/advert_service.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class LocalAdvertService : public AdvertService {
public:
    using Log = std::function<void(std::string_view)>;

    // How the banner request is answered.
    enum class BannerAnswer { StartTimer, RequestSucceeded, RequestFailed };

    struct Options {
        BannerAnswer bannerAnswer = BannerAnswer::StartTimer;
        // Polls from a video request until the video is ready (at least 1).
        int videoReadyAfterPolls = 3;
        // Polls from showing a video until it is dismissed (at least 1).
        int videoDismissedAfterPolls = 2;
    };

    explicit LocalAdvertService(Log log = {});
    LocalAdvertService(Log log, Options options);

    void setListener(AdvertListener* listener) override { listener_ = listener; }
    void showBanner() override;
    void hideBanner() override;
    void requestVideo() override;
    void showVideo() override;
    void requestAndShowVideo() override;
    bool videoReady() const override { return videoReady_; }
    void poll() override;

    bool bannerShowing() const { return bannerShowing_; }
    bool videoShowing() const { return videoShowing_; }
    // Every call the game made, in order ("showBanner", "hideBanner", ...).
    const std::vector<std::string>& calls() const { return calls_; }

private:
    struct Answer {
        // Polls still to pass before it runs; 1 runs at the next poll.
        int polls = 1;
        std::function<void()> run;
    };

    void later(int polls, std::function<void()> run);
    void record(std::string_view call);
    void startVideo();

    Log log_;
    Options options_;
    AdvertListener* listener_ = nullptr;
    bool bannerShowing_ = false;
    // A banner asked for and not yet answered.
    bool bannerPending_ = false;
    bool videoRequested_ = false;
    bool videoReady_ = false;
    bool videoShowing_ = false;
    bool showWhenReady_ = false;
    std::vector<std::string> calls_;
    std::vector<Answer> due_;
};

} // namespace nf
