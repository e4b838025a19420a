#pragma once

// An auction document in the shape of the XMark benchmark, for the XPath
// benchmark's queries:
//
//   site
//     regions/{africa,asia,australia,europe,namerica,samerica}/item
//       (@id, location, quantity, name, payment, description, shipping,
//        incategory/@category..., mailbox/mail...)
//     categories/category (@id, name, description)
//     catgraph/edge (@from, @to)
//     people/person (@id, name, emailaddress, phone?, homepage?,
//       address?/{street, city, country, zipcode}, creditcard?,
//       profile? (@income, interest..., education?, gender?, business, age?),
//       watches?/watch/@open_auction)
//     open_auctions/open_auction (@id, initial, reserve?, bidder (0 to 10:
//       date, time, personref/@person, increase), current, itemref/@item,
//       seller/@person, annotation, quantity, type, interval/{start, end})
//     closed_auctions/closed_auction (seller, buyer, itemref, price, date,
//       quantity, type, annotation/description/text/keyword...)
//
// A description holds either a text or a parlist of listitems, each a text
// or a nested parlist; a text is words with keyword, bold and emph
// elements inside (sometimes nested). An internal DTD subset declares the
// id attributes of item, person, category and open_auction as ID, so that
// id() finds them.
//
// The counts follow XMark's at its scale factor `scale` (at 1.0: 21,750
// items, 25,500 people, 12,000 open and 9,750 closed auctions, 1,000
// categories); 0.1 makes about 10 MB. The same scale gives the same bytes
// on every run. Money is written in quarters (12.25, 4.50), so that sums and
// differences of prices are exact in binary floating point and every XPath
// implementation computes the same numbers; one auction in seven has a
// current price that misses its last bid, as a stale price would.
//
// Thread contract: each call builds its own string; safe from any thread.

#include <string>

namespace bench_support {

std::string makeXMarkDocument(double scale);

}  // namespace bench_support
