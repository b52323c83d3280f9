#pragma once
// Stand-in for the engine's video player of local files. It decodes nothing: Prepare
// checks the file on a later frame and then holds a still (the file itself when it is an
// image, a plain frame otherwise); Play and Stop only switch `isPlaying`.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

class Texture;

class VideoPlayer : public Behaviour {
public:
    std::string url;  // a local path
    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*, const std::string&> errorReceived;

    void Prepare();
    void Play();
    void Stop();
    void Update() override;

    bool isPrepared() const { return _prepared; }
    bool isPlaying() const { return _playing; }
    const std::shared_ptr<Texture>& texture() const { return _still; }

private:
    void Finish();
    bool _preparing = false;
    int _askedAt = 0;
    bool _prepared = false;
    bool _playing = false;
    std::shared_ptr<Texture> _still;
};

}  // namespace engine
