#pragma once
// Joins the news feed to the game: fills the news chain's late links and adds the
// feed's fields to the run report's "liveOps" section. The boot scene calls it once.
namespace Quobix::Newsfeed::NewsfeedLinks {

void Link();
// Empties both news-feed managers (tests).
void ResetAll();

}  // namespace Quobix::Newsfeed::NewsfeedLinks
