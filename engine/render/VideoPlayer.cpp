/*
 * Prepares a still picture in two steps, a request that notes the frame number and an Update on a
 * later frame that finishes it and raises one of two events.
 */
#include "engine/render/VideoPlayer.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace engine {

void VideoPlayer::Prepare() {
    if (_prepared || _preparing) return;
    _preparing = true;
    _askedAt = Time::frameCount();
}

// Playing is set even before preparation ends; a failure in Finish clears it again.
void VideoPlayer::Play() {
    if (!_prepared) Prepare();
    _playing = true;
}

void VideoPlayer::Stop() { _playing = false; }

// Preparation ends on a frame after the one that asked, as a real player's does.
void VideoPlayer::Update() {
    if (_preparing && Time::frameCount() > _askedAt) Finish();
}

void VideoPlayer::Finish() {
    _preparing = false;
    std::error_code ec;
    // The error_code overload reports failure without throwing.
    if (url.empty() || !std::filesystem::is_regular_file(url, ec)) {
        _playing = false;
        const std::string error = "cannot open the video file '" + url + "'";
        Log::Error("[VideoPlayer] " + error);
        errorReceived.Invoke(this, error);
        return;
    }
    _still = Texture::Load(url);
    if (!_still) _still = std::make_shared<Texture>(16, 9, Color(0.1f, 0.1f, 0.12f, 1));
    // Set before the event, so handlers already see the player as prepared.
    _prepared = true;
    prepareCompleted.Invoke(this);
}

}  // namespace engine
