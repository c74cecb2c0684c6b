/*
 * Passes movie requests from one shared player to its platform part, which calls the Java side and
 * hands the end report to the delegate.
 */
#include "Platform/VideoPlayer.h"

#include "Platform/JniBridge.h"
#include "Platform/PlatformServices.h"

void VideoPlayerImpl::playMovieWithFile(const std::string&) { playVideoJNI(); }

void VideoPlayerImpl::onPrepared() { playVideoJNI(); }

void VideoPlayerImpl::onFinished() {
    // Cleared first, so a delegate that asks isPlaying during the callback gets false.
    m_playing = false;
    if (m_delegate) m_delegate->moviePlaybackFinished();
}

VideoPlayer::VideoPlayer() : m_impl(std::make_unique<VideoPlayerImpl>(this)) {}

VideoPlayer* VideoPlayer::sharedInstance() {
    static VideoPlayer* instance = new VideoPlayer();
    return instance;
}

void VideoPlayer::playMovieWithFile(const std::string& file, VideoPlayerDelegate* delegate) {
    if (!m_impl) return;
    std::string path = PlatformServices::getWriteablePath() + file;
    m_delegate = delegate;
    // Set before playback is requested; onFinished calls this raw pointer, so clear it before the
    // delegate dies.
    m_impl->setDelegate(delegate);
    m_impl->playMovieWithFile(path);
}

void VideoPlayer::setDelegate(VideoPlayerDelegate* delegate) {
    m_delegate = delegate;
    if (m_impl) m_impl->setDelegate(delegate);
}

void VideoPlayer::setNoSkip(bool noSkip) {
    if (m_impl) m_impl->setNoSkip(noSkip);
}

void VideoPlayer::userCancelPlaying() {
    // No-skip starts out true, so a user's cancel does nothing until setNoSkip(false).
    if (m_impl && m_impl->noSkip()) return;
    cancelPlaying();
}

bool VideoPlayer::isPlaying() const { return m_impl && m_impl->isPlaying(); }
