// The local advert service (see local_advert_service.h).
#include "platform/common/local_advert_service.h"

#include <algorithm>
#include <utility>

namespace nf {

LocalAdvertService::LocalAdvertService(Log log) : LocalAdvertService(std::move(log), Options{}) {}

LocalAdvertService::LocalAdvertService(Log log, Options options) : log_(std::move(log)), options_(options) {
    // A count of 0 or less becomes 1, the next poll.
    options_.videoReadyAfterPolls = std::max(1, options_.videoReadyAfterPolls);
    options_.videoDismissedAfterPolls = std::max(1, options_.videoDismissedAfterPolls);
}

void LocalAdvertService::record(std::string_view call) {
    calls_.emplace_back(call);
    if (log_) {
        log_("adverts: " + std::string(call));
    }
}

// Runs nothing itself; poll() counts the answer down. The callbacks passed in hold this object's
// address.
void LocalAdvertService::later(int polls, std::function<void()> run) {
    due_.push_back({polls, std::move(run)});
}

void LocalAdvertService::showBanner() {
    record("showBanner");
    // A banner on screen or on its way is not asked for twice: the game shows the banner again
    // when told a request succeeded, and answering that again would never end.
    if (bannerShowing_ || bannerPending_) {
        return;
    }
    bannerPending_ = true;
    later(1, [this] {
        bannerPending_ = false;
        switch (options_.bannerAnswer) {
        case BannerAnswer::RequestFailed:
            if (listener_) {
                listener_->requestAdFailed();
            }
            return;
        case BannerAnswer::RequestSucceeded:
            // Set before the listener is told, so that a showBanner() from inside its callback
            // stops at the guard above.
            bannerShowing_ = true;
            if (listener_) {
                listener_->requestAdSuccesful();
            }
            return;
        case BannerAnswer::StartTimer:
            bannerShowing_ = true;
            if (listener_) {
                listener_->startAdTimer();
            }
            return;
        }
    });
}

void LocalAdvertService::hideBanner() {
    record("hideBanner");
    bannerShowing_ = false;
}

void LocalAdvertService::requestVideo() {
    record("requestVideo");
    // A request while a video is on its way or ready is dropped, so at most one is waiting.
    if (videoRequested_ || videoReady_) {
        return;
    }
    videoRequested_ = true;
    later(options_.videoReadyAfterPolls, [this] {
        videoRequested_ = false;
        videoReady_ = true;
        // With the default counts, requestAndShowVideo() starts the video at the third poll and
        // the dismissal comes at the fifth.
        if (showWhenReady_) {
            showWhenReady_ = false;
            startVideo();
        }
    });
}

void LocalAdvertService::showVideo() {
    record("showVideo");
    if (videoReady_) {
        startVideo();
    }
}

void LocalAdvertService::requestAndShowVideo() {
    record("requestAndShowVideo");
    if (videoReady_) {
        startVideo();
        return;
    }
    // Set before the request, which may return early because one is already on its way; that
    // earlier video then shows as soon as it is ready.
    showWhenReady_ = true;
    requestVideo();
}

// Showing uses up the ready video, so the next one needs a new request.
void LocalAdvertService::startVideo() {
    videoReady_ = false;
    videoShowing_ = true;
    later(options_.videoDismissedAfterPolls, [this] {
        videoShowing_ = false;
        if (listener_) {
            listener_->fullScreenAdDismissed();
        }
    });
}

void LocalAdvertService::poll() {
    // Answers asked for while these run wait for a later poll.
    std::vector<Answer> pending = std::move(due_);
    due_.clear();
    // Due callbacks are collected first and run last, because they may call later() and add to
    // due_, which must not change while the answers are being sorted. They run in the order they
    // were asked for.
    std::vector<std::function<void()>> ready;
    for (Answer& answer : pending) {
        if (--answer.polls <= 0) {
            ready.push_back(std::move(answer.run));
        } else {
            due_.push_back(std::move(answer));
        }
    }
    for (auto& run : ready) {
        run();
    }
}

} // namespace nf
