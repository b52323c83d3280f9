/*
 * Switches between two pile objects, either of which may be unset.
 */
#include "game/home/JunkyardAnimationGroup.h"

void JunkyardAnimationGroup::SetAnim(bool big) {
    if (_smallAnim) _smallAnim->SetActive(!big);
    if (_bigAnim) _bigAnim->SetActive(big);
}
