#pragma once
// Every text the interface shows has a key: its category, a slash and its
// name ("Error/ShortNickname"). `Keys` numbers them from 0 in table order;
// each enumerator is the category, two underscores and the name, so that the
// key text is the enumerator's name with "__" turned into "/".
//
// The list below is the one place that names them; the enumeration, the key
// texts and the category accessors (texts.h) are all made from it.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// X(Category, Name) for the keys of each category, in numbering order.
#define QV_LOCALIZE_TITLE_KEYS(X) \
    X(Title, SignUp) \
    X(Title, SignIn) \
    X(Title, SearchMap) \
    X(Title, Message) \
    X(Title, UploadMap) \
    X(Title, PatchNotes)

#define QV_LOCALIZE_MESSAGE_KEYS(X) \
    X(Message, InputNickname) \
    X(Message, PasswordResetNotSupport) \
    X(Message, Password) \
    X(Message, ConfirmPassword) \
    X(Message, InputMapname) \
    X(Message, SaveMap) \
    X(Message, LoadMap) \
    X(Message, SaveComplete) \
    X(Message, LoadComplete) \
    X(Message, QuitGame) \
    X(Message, ExpertInformation) \
    X(Message, CanUploadMap) \
    X(Message, InputMapName) \
    X(Message, UploadCompleteMap) \
    X(Message, CloudSaveWriteWarning) \
    X(Message, CloudSaveOpenWarning) \
    X(Message, QuitLevelEditor) \
    X(Message, GuestPlayExpert) \
    X(Message, DeleteMap) \
    X(Message, LikeCancel)

#define QV_LOCALIZE_BUTTON_KEYS(X) \
    X(Button, Search) \
    X(Button, Ok) \
    X(Button, LevelSkip) \
    X(Button, Quit) \
    X(Button, Cancel) \
    X(Button, Guest) \
    X(Button, Yes) \
    X(Button, SignIn) \
    X(Button, SignUp)

#define QV_LOCALIZE_ERROR_KEYS(X) \
    X(Error, ShortNickname) \
    X(Error, LongNickname) \
    X(Error, InvalidCharacter) \
    X(Error, ProfaneName) \
    X(Error, ShortPassword) \
    X(Error, LongPassword) \
    X(Error, ConfirmPasswordNotMatch) \
    X(Error, AlreadyUsingNickname) \
    X(Error, EmptyNickOrPassword) \
    X(Error, WrongNickOrPassword) \
    X(Error, NoMoreMap) \
    X(Error, CannotFoundNickname) \
    X(Error, CannotFoundMap) \
    X(Error, BannedNickname) \
    X(Error, EmptySlot) \
    X(Error, RequiredTile) \
    X(Error, RequiredOneMoreTile) \
    X(Error, RequiredPartnerTile) \
    X(Error, ServerError) \
    X(Error, WrongLengthMapName) \
    X(Error, ExpiredToken) \
    X(Error, InvalidUser) \
    X(Error, InvalidToken) \
    X(Error, NotClearedMap) \
    X(Error, TooLargeDataSize) \
    X(Error, AlreadyUsingMapName) \
    X(Error, UnsupportTile) \
    X(Error, GameDataNotFound) \
    X(Error, EmptyEmailAddress)

// The house placements of the desktop build (banner cards, the rewarded card).
#define QV_LOCALIZE_HOUSE_KEYS(X) \
    X(House, TipTitle) \
    X(House, Tip1) \
    X(House, Tip2) \
    X(House, Tip3) \
    X(House, Tip4) \
    X(House, FeaturedTitle) \
    X(House, Featured1) \
    X(House, Featured2) \
    X(House, VideoTitle) \
    X(House, VideoCountdown) \
    X(House, RewardEarned) \
    X(House, Skip) \
    X(House, Close)

// The game server's refusals beyond the ones above (numbered after the
// house keys, so that every earlier number stays as it is).
#define QV_LOCALIZE_SERVER_ERROR_KEYS(X) \
    X(Error, AlreadyRatedMap) \
    X(Error, NotPlayedMap) \
    X(Error, InvalidRating) \
    X(Error, InvalidMapData) \
    X(Error, InvalidMapHash) \
    X(Error, InvalidSlot) \
    X(Error, InvalidPlayTime) \
    X(Error, InvalidReplay) \
    X(Error, TooManyAttempts) \
    X(Error, TooManyUploads) \
    X(Error, UpdateRequired) \
    X(Error, NoAuthorRoute) \
    X(Error, InvalidReportReason) \
    X(Error, AlreadyReportedMap)

// Every key in numbering order.
#define QV_LOCALIZE_KEYS(X) \
    QV_LOCALIZE_TITLE_KEYS(X) \
    QV_LOCALIZE_MESSAGE_KEYS(X) \
    QV_LOCALIZE_BUTTON_KEYS(X) \
    QV_LOCALIZE_ERROR_KEYS(X) \
    QV_LOCALIZE_HOUSE_KEYS(X) \
    QV_LOCALIZE_SERVER_ERROR_KEYS(X)

namespace qv {

enum class Keys : int32_t {
#define QV_LOCALIZE_ENUMERATOR(category, name) category##__##name,
    QV_LOCALIZE_KEYS(QV_LOCALIZE_ENUMERATOR)
#undef QV_LOCALIZE_ENUMERATOR
};

#define QV_LOCALIZE_ONE(category, name) +1
inline constexpr size_t KeyCount = 0 QV_LOCALIZE_KEYS(QV_LOCALIZE_ONE);
#undef QV_LOCALIZE_ONE

// "Title__SignUp": the enumerator's name. Empty for a value outside the list.
std::string_view KeyName(Keys key);
// "Title/SignUp": the key the table holds. Empty for a value outside the list.
std::string_view KeyText(Keys key);
// The value whose key text is `text`, if any.
std::optional<Keys> KeyFromText(std::string_view text);
// Every value in numbering order.
const std::array<Keys, KeyCount>& AllKeys();

}  // namespace qv
