#pragma once
// The loading indicator every system layer offers while a request is under way: a rotating
// "loading.png" child, the layer's touches off, and a time-out that hides it again and warns.
//
//   hidden --displayLoading--> shown (touches off) --hideLoading (answer or time-out)--> hidden
//
// Only one indicator per layer: calls while it is shown are ignored, so a panel that sends two
// requests in a row keeps the first time-out. Panels override onLoadingTimeout (and sometimes
// hideLoading) to say something else than the base message box.
#include "engine/Geometry.h"
#include "engine/Layer.h"

inline constexpr int kTagLoadingSpinner = 888888;
inline constexpr int kZLoadingSpinner = 888888;
inline constexpr const char* kLoadingPicture = "loading.png";
// A hide that comes later than this after the show is taken as a time-out.
inline constexpr float kLoadingTimeoutWarnAfter = 3.0f;

class LoadingIndicator {
public:
    virtual ~LoadingIndicator() = default;

    // Shows the indicator: with `spinner`, the rotating picture at `position` (the layer's centre
    // when it is exactly the origin); switches the layer and everything below it off for touches;
    // with `timeout` above 0, hides it again that many seconds later. Nothing at all while shown.
    virtual void displayLoading(float timeout, bool spinner, const engine::Point& position);
    // When shown: cancels the time-out, removes the spinner, switches touches back on. In every
    // case then calls onLoadingTimeout(elapsed). Answers pass 0; the time-out passes the time
    // since the show.
    virtual void hideLoading(float elapsed);
    // Base form: a message box when `elapsed` is above 3 s; nothing otherwise.
    virtual void onLoadingTimeout(float elapsed);
    // The topmost open panel: the last visible child layer at exactly the origin that is a plain
    // layer (not a colour layer, control, edit box, text view or scroll view), searched further
    // inside when recursive; the layer itself when there is none.
    virtual engine::Layer* getTopLayer(bool recursive);

    bool isLoadingShown() const { return m_loadingShown; }

    // The indicator of a system layer, or null for a node that has none.
    static LoadingIndicator* of(engine::Node* node) { return dynamic_cast<LoadingIndicator*>(node); }
    // The search of getTopLayer on any layer; a nested system layer answers with its own.
    static engine::Layer* topLayerOf(engine::Layer* layer, bool recursive);

protected:
    // The layer this indicator belongs to.
    virtual engine::Layer* indicatorLayer() = 0;
    // The hide without its touch switch: when shown, cancels the time-out, removes the spinner and
    // clears the shown flag. False when nothing was shown.
    bool clearLoading();

private:
    bool m_loadingShown = false;
};
