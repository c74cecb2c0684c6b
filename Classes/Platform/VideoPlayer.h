#pragma once
// Full-screen movies through the Java side. On this platform the movie's end is reported by the
// video activity's exported callback (Platform/NativeExports.h), which tells the delegate set here.
#include <memory>
#include <string>

class VideoPlayerDelegate {
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void movieStartsPlaying() {}
    virtual void moviePlaybackFinished() {}
};

// The platform implementation: keeps the delegate, its owner and the no-skip flag.
class VideoPlayerImpl {
public:
    explicit VideoPlayerImpl(class VideoPlayer* owner) : m_owner(owner) {}
    virtual ~VideoPlayerImpl() = default;
    // Asks the activity to play its prepared video (the path is not passed on).
    virtual void playMovieWithFile(const std::string& path);
    void setDelegate(VideoPlayerDelegate* delegate) { m_delegate = delegate; }
    VideoPlayerDelegate* delegate() const { return m_delegate; }
    void setNoSkip(bool noSkip) { m_noSkip = noSkip; }
    bool noSkip() const { return m_noSkip; }
    bool isPlaying() const { return m_playing; }
    VideoPlayer* owner() const { return m_owner; }
    // The platform's "prepared" and "finished" reports.
    virtual void onPrepared();
    virtual void onFinished();

private:
    VideoPlayer* m_owner;
    VideoPlayerDelegate* m_delegate = nullptr;
    bool m_noSkip = true;
    bool m_playing = false;
};

class VideoPlayer {
public:
    static VideoPlayer* sharedInstance();
    virtual ~VideoPlayer() = default;

    // Plays writable directory + file; the delegate is not owned.
    virtual void playMovieWithFile(const std::string& file, VideoPlayerDelegate* delegate);
    virtual void setDelegate(VideoPlayerDelegate* delegate);
    virtual void setNoSkip(bool noSkip);
    virtual void cancelPlaying() {}
    // Nothing while no-skip is set, else cancelPlaying.
    virtual void userCancelPlaying();
    virtual bool isPlaying() const;
    VideoPlayerImpl* impl() const { return m_impl.get(); }
    VideoPlayerDelegate* delegate() const { return m_delegate; }

private:
    VideoPlayer();
    VideoPlayerDelegate* m_delegate = nullptr;
    std::unique_ptr<VideoPlayerImpl> m_impl;
};
