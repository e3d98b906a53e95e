/*
 * Keeps the process-wide sound player as a pointer that starts at a silent player and is swapped
 * by ScopedSoundPlayer for that object's lifetime; SoundPlayer() always hands out whichever player
 * is current. The file also stores requests for the recording player, shows the missing-output
 * note at most once, and finds a prompt file whose name matches regardless of ASCII case.
 */
#include "SoundPlayer.h"

#include <filesystem>

#include "Host.h"
#include "IniFile.h"
#include "TextMark.h"

namespace varnex {

namespace {

SilentSoundPlayer silentPlayer;
// Never null: the scoped installer substitutes the silent player for a null argument.
ISoundPlayer* currentPlayer = &silentPlayer;

}  // namespace

void RecordingSoundPlayer::PlayWave(const std::string& path, bool waitForEnd) {
  played_.push_back({path, waitForEnd});
  // onPlay gets the stored entry after it is appended, so History() already includes the current
  // request.
  if (onPlay) onPlay(played_.back());
}

ISoundPlayer& SoundPlayer() {
  return *currentPlayer;
}

void NoteMissingSoundOutputOnce() {
  static bool told = false;
  // told is set only when the note is actually shown, so a player that has output keeps the check
  // open for later calls.
  if (told || SoundPlayer().HasOutput()) return;
  told = true;
  MessageBox(VX_TRANSLATE_NOOP(
                 "Host",
                 "Dieser PC hat keine Tonausgabe: die Ansagen können hier nicht abgespielt werden."),
             "Varnex", MsgIcon::Information);
}

// Nested scopes must end in reverse order, because each destructor restores the pointer it
// replaced.
ScopedSoundPlayer::ScopedSoundPlayer(ISoundPlayer* player) : old_(currentPlayer) {
  currentPlayer = player ? player : &silentPlayer;
}

ScopedSoundPlayer::~ScopedSoundPlayer() {
  currentPlayer = old_;
}

std::string ExistingFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return {};
  if (fs::is_regular_file(path, ec)) return path;
  const fs::path wanted(path);
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  const std::string name = wanted.filename().string();
  // A directory error ends the scan with an empty result; a bare name yields a bare name.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (SameTextAscii(it->path().filename().string(), name) && it->is_regular_file(ec))
      return wanted.has_parent_path() ? it->path().string() : it->path().filename().string();
  }
  return {};
}

}  // namespace varnex
