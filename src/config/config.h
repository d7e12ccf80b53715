#pragma once
// The configuration records filled from HERALDO.CFG. Filled once per run by
// readConfig and read by every other part; nothing changes them afterwards.
// Text values are cut to their field width minus one (the fields were
// NUL-terminated byte strings of that size).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace heraldo {

inline constexpr std::int16_t unusedSlot = 9999;
inline constexpr int kMaxGroups = 20;
inline constexpr int kMaxMessageAreas = 20;
inline constexpr int kListSlots = 20;

struct FidoAddress {
  std::int16_t zone = 0;
  std::int16_t net = 0;
  std::int16_t node = 0;
};

// "WebAreaUrl <download directory> <address>": where the files of the
// areas with that download directory are found on the web.
struct WebAreaUrl {
  std::string directory;  // as configured
  std::string url;        // http or https, no '/' at its end
};

struct Config {
  FidoAddress address;
  std::string sysop;          // 35 characters at most
  std::string to;             // 35
  std::string origin;         // 59
  std::string loradir;        // directories: 59, always ending in '\' or '/'
  std::string maxdir;
  bool maximusMode = false;   // a maxdir line was read
  std::string filebasedir;
  std::string alllistname;    // file names: 59
  std::string newlistname;
  std::string alllistheader;
  std::string alllistfooter;
  std::string newlistheader;
  std::string newlistfooter;
  std::string htmllistname;   // the web lists; empty: not written
  std::string jsonlistname;
  std::string webBaseUrl;     // the web site's address (http or https), no '/' at its end; empty: none
  std::vector<WebAreaUrl> webAreaUrls;  // download addresses of area directories
  bool htmlAreaPages = false; // the web list as an index page and one page per area, whatever the board's size
  std::string feedname;       // the feed of new files; empty: not written
  std::uint16_t feedLength = 100;  // the most entries the feed holds (1 to kMaxFeedLength)
  std::string resultfile;
  bool resultappend = false;
  std::uint8_t newfilesdays = 30;
  std::uint8_t space = 0;
  bool counter = true;        // off after nocounter
  bool forcemulti = false;
  bool forceheaderleft = false;
  bool maketoplist = false;
  bool makeareastat = false;
  bool cdfilelist = false;
  std::string echoTossLog;    // 59: the tosser's list of areas with new mail
  std::string semaphore;      // 59: flag file touched after messages were stored
  std::string chrs;           // "CP437 2": character set and level; empty: no CHRS line
  bool quiet = false;         // a run that did nothing and met nothing prints nothing
  bool consoleUtf8 = false;   // console text in UTF-8 rather than code page 437
  // announce takes the description of a new file without a FILES.BBS line
  // from its archive (FILE_ID.DIZ, DESC.SDI) and appends it to FILES.BBS.
  bool dizImport = false;
  std::uint16_t dizSettleMinutes = 5;  // a file changed more recently may still be arriving
};

struct GroupConfig {
  std::array<std::int16_t, kListSlots> group;
  std::string subject;        // 71
  std::array<std::uint16_t, kListSlots> announceto;
  std::string grouplistname;  // 59
  std::string header;         // 59
  std::string footer;         // 59
  std::uint8_t minlevel = 16;
  std::uint8_t maxlevel = 176;
  bool list = true;           // off after nolist
  bool announce = true;       // off after noannounce

  GroupConfig() {
    group.fill(unusedSlot);
    announceto.fill(static_cast<std::uint16_t>(unusedSlot));
  }
};

struct MessageArea {
  std::string path;           // 99; a leading '$' (Squish) or '!' (JAM) is kept
  FidoAddress aka;            // zone 0: none given
  std::string tag;            // 79: the area's echo tag; empty: none given
};

// Everything readConfig fills.
struct Settings {
  Config config;
  std::array<GroupConfig, kMaxGroups> groups;
  std::array<MessageArea, kMaxMessageAreas> areas;  // used ones first; path empty = unused
  int groupCount = 0;
  // Lines the reader took, but not as they read: a tab after a keyword, an
  // indented keyword (ignored), a value cut to its field, a level word that
  // names no level. `heraldo check` reports them; each names its line.
  std::vector<std::string> readerWarnings;
};

// Width limits of the text fields (characters, without the NUL).
inline constexpr std::size_t kNameWidth = 35;
inline constexpr std::size_t kOriginWidth = 59;
inline constexpr std::size_t kPathWidth = 59;
inline constexpr std::size_t kSubjectWidth = 71;
inline constexpr std::size_t kAreaPathWidth = 99;
inline constexpr std::size_t kTagWidth = 79;
// The most entries FeedLength takes: a reader fetches the whole feed each
// time it looks, and a thousand new files are weeks of a busy board.
inline constexpr std::uint16_t kMaxFeedLength = 1000;
// A character set identifier (FTS-5003): at most 8 characters.
inline constexpr std::size_t kCharsetWidth = 8;
// DizSettle: 0 minutes (no wait) to one day.
inline constexpr std::uint16_t kMaxDizSettleMinutes = 1440;

}  // namespace heraldo
