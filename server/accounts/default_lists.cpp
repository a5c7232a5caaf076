// The lists a new server starts with; its operators extend them in the data
// folder. Entries are compared without letter case; a profanity entry
// matches anywhere inside a nickname, a banned name only the whole of it.
#include "server/accounts/nickname_rules.h"

namespace qv::server::accounts {

std::string_view DefaultProfanityList() {
    return R"(# Words no nickname may contain (letter case, '_' and '-' ignored).
# One a line; '#' starts a comment.
fuck
shit
cunt
bitch
bastard
asshole
dickhead
wanker
whore
slut
nigger
faggot
retard
rapist
nazi
)";
}

std::string_view DefaultBannedNicknameList() {
    return R"(# Nicknames no one may sign up with (letter case ignored): names that
# would look like the game's own staff or the server itself.
# One a line; '#' starts a comment.
admin
administrator
moderator
mod
staff
support
official
system
server
root
guest
quorvel
)";
}

}  // namespace qv::server::accounts
