// Advert service: banner and full-screen video adverts; only the "android" model uses it.
#pragma once

namespace nf {

class AdvertListener {
public:
    virtual ~AdvertListener() = default;
    virtual void requestAdSuccesful() = 0;
    virtual void requestAdFailed() = 0;
    virtual void startAdTimer() = 0;
    virtual void fullScreenAdDismissed() = 0;
};

class AdvertService {
public:
    virtual ~AdvertService() = default;
    virtual void setListener(AdvertListener* listener) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void requestVideo() = 0;
    virtual void showVideo() = 0;
    virtual void requestAndShowVideo() = 0;
    virtual bool videoReady() const = 0;
    virtual void poll() = 0;
};

} // namespace nf
