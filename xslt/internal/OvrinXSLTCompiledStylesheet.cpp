/*
 * Prepares the template rules for matching by sorting them once, best first, and filing them per
 * mode under the kinds of node they could match. A search then needs to try only the lists that
 * fit a node, in order. The lists point into rules, and the rules point into templates, so neither
 * may move its elements once buildRules() has run. It appends without clearing, so it is meant to
 * run once, after the templates are complete.
 */
#include "xslt/internal/OvrinXSLTCompiledStylesheet.hpp"

#include <algorithm>

void OvrinXSLTCompiledStylesheet::buildRules() {
    std::vector<OvrinXSLTRule> all;
    for (const OvrinXSLTTemplate& owner : templates) {
        if (!owner.hasPattern) {
            continue;
        }
        // A pattern such as "a|b" gives two rules with one owner, each with its own default
        // priority unless the template states one.
        for (const OvrinXSLTPattern::Alternative& alternative : owner.pattern.alternatives) {
            OvrinXSLTRule rule;
            rule.owner = &owner;
            rule.alternative = &alternative;
            rule.priority = owner.hasPriority ? owner.priority : alternative.priority;
            all.push_back(rule);
        }
    }
    // Higher import precedence wins, then higher priority, then the later position: of two
    // otherwise equal templates at 3 and 7, the one at 7 comes first.
    std::stable_sort(all.begin(), all.end(), [](const OvrinXSLTRule& a, const OvrinXSLTRule& b) {
        if (a.owner->precedence != b.owner->precedence) {
            return a.owner->precedence > b.owner->precedence;
        }
        if (a.priority != b.priority) {
            return a.priority > b.priority;
        }
        return a.owner->position > b.owner->position;
    });
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Rank 0 is the best rule. Ranks run across all lists, so candidates from two lists can be
        // compared by rank alone.
        all[i].rank = i;
        rules.push_back(all[i]);
        const OvrinXSLTRule* rule = &rules.back();
        OvrinXSLTRuleSet& set = modes[rule->owner->mode.key()];
        const OvrinXSLTPattern::Alternative& alternative = *rule->alternative;
        if (alternative.steps.empty()) {
            if (alternative.idOrKey.empty()) {
                set.root.push_back(rule);
                continue;
            }
            // id() and key() may select nodes of any kind.
            set.anyElement.push_back(rule);
            set.anyAttribute.push_back(rule);
            set.text.push_back(rule);
            set.comment.push_back(rule);
            set.processingInstruction.push_back(rule);
            continue;
        }
        // Only the last step tests the node itself; the earlier ones concern its ancestors and are
        // left to the full match.
        const OvrinXSLTPattern::Step& last = alternative.steps.back();
        if (last.attribute) {
            if (last.test == OvrinXSLTPattern::NAME) {
                set.attributesByName[last.name].push_back(rule);
            } else if (last.test == OvrinXSLTPattern::ANY_NAME ||
                       last.test == OvrinXSLTPattern::NAMESPACE_ANY ||
                       last.test == OvrinXSLTPattern::ANY_NODE) {
                set.anyAttribute.push_back(rule);
            }
            // Other tests on the attribute axis, such as text(), can match no attribute, so the
            // rule goes into no list.
            continue;
        }
        switch (last.test) {
            case OvrinXSLTPattern::NAME:
                set.elementsByName[last.name].push_back(rule);
                break;
            case OvrinXSLTPattern::ANY_NAME:
            case OvrinXSLTPattern::NAMESPACE_ANY:
                set.anyElement.push_back(rule);
                break;
            // On the child axis node() matches neither attributes nor the root, so those lists are
            // left out.
            case OvrinXSLTPattern::ANY_NODE:
                set.anyElement.push_back(rule);
                set.text.push_back(rule);
                set.comment.push_back(rule);
                set.processingInstruction.push_back(rule);
                break;
            case OvrinXSLTPattern::TEXT:
                set.text.push_back(rule);
                break;
            case OvrinXSLTPattern::COMMENT:
                set.comment.push_back(rule);
                break;
            case OvrinXSLTPattern::PI:
                set.processingInstruction.push_back(rule);
                break;
        }
    }
}

// Returns null when no template with a pattern uses this mode.
const OvrinXSLTRuleSet* OvrinXSLTCompiledStylesheet::findMode(const OvrinXSLTQName& mode) const {
    auto found = modes.find(mode.key());
    return found != modes.end() ? &found->second : nullptr;
}
