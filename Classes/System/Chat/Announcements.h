#pragma once
// The shared marquee that middle-sized devices show announcements in.
class ScrollLabel;

ScrollLabel* announcementMarquee();
