/*
 * Links the member nodes into the fixed sample tree, then records the same nodes in two parallel
 * lists, so an index into one finds the same node in the other.
 */
#include "tests/platform/ovrin/support/SampleTree.hpp"

SampleTree::SampleTree() {
    fake::appendChild(document, root);
    fake::addAttribute(root, rootDefault);
    fake::addAttribute(root, rootP);
    fake::addAttribute(root, rootId);
    fake::appendChild(root, first);
    fake::addAttribute(first, firstLang);
    fake::appendChild(first, one);
    fake::appendChild(first, inner);
    fake::appendChild(root, second);
    // Here the prefix declaration precedes the default one, the reverse of root, and both lists
    // repeat that order.
    fake::addAttribute(second, secondP);
    fake::addAttribute(second, secondDefault);
    fake::appendChild(second, leaf);
    fake::appendChild(root, tail);

    inDocumentOrder = {&document, &root,          &rootDefault, &rootP, &rootId,
                       &first,    &firstLang,     &one,         &inner, &second,
                       &secondP,  &secondDefault, &leaf,        &tail};
    // Holds addresses of members, which stay right because the struct cannot be copied.
    links = {&document.m_links, &root.m_links,   &rootDefault.m_links, &rootP.m_links,
             &rootId.m_links,   &first.m_links,  &firstLang.m_links,   &one.m_links,
             &inner.m_links,    &second.m_links, &secondP.m_links,     &secondDefault.m_links,
             &leaf.m_links,     &tail.m_links};
}
