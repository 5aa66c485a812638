/*
 * Holds the long texts that travel beside the web channel in both directions, with one clock for
 * their ages. Outgoing texts enter through lighten or marked under fresh random tokens and leave
 * once through take. Incoming arguments build up through receive or receiveBytes and are consumed
 * by joined. lighten, marked, take, receive and receiveBytes first drop whatever is older than
 * keepMs, while incomingSize_ tracks the size of the incoming entries against maxIncoming.
 */
#include "bridge_outbox.hpp"

#include <QJsonObject>
#include <QRandomGenerator>

namespace quarn {

namespace {

// Sixteen random bytes become 32 hex digits, which need no escaping in the path the page fetches.
QString newToken() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// Only an object whose single member is the marker with a string value counts; {"quarnTransfer":
// "a", "x": 1} stays an ordinary argument.
std::optional<QString> markerOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  if (object.size() != 1) return std::nullopt;
  const QJsonValue token = object.value(QLatin1String(BridgeOutbox::marker));
  if (!token.isString()) return std::nullopt;
  return token.toString();
}

}  // namespace

void BridgeOutbox::dropExpired() {
  const qint64 now = clock_.elapsed();
  for (auto it = outgoing_.begin(); it != outgoing_.end();)
    it = now - it->since > keepMs ? outgoing_.erase(it) : std::next(it);
  // Incoming ages count from the last piece, because receive refreshes `since`; each erase
  // subtracts the entry's size so incomingSize_ stays the sum of what is left.
  for (auto it = incoming_.begin(); it != incoming_.end();) {
    if (now - it->since > keepMs) {
      incomingSize_ -= it->size();
      it = incoming_.erase(it);
    } else {
      ++it;
    }
  }
}

// Sizes are UTF-16 units, so a member of exactly 65536 stays inline and one of 65537 moves; only
// top-level string members of a record move, while arrays and nested objects go as they are.
QJsonValue BridgeOutbox::lighten(const QJsonValue& answer) {
  if (!answer.isObject()) return answer;
  QJsonObject record = answer.toObject();
  bool moved = false;
  for (auto it = record.begin(); it != record.end(); ++it) {
    const QJsonValue member = it.value();
    if (!member.isString()) continue;
    const QString text = member.toString();
    if (text.size() <= longText) continue;
    // Expiry runs at most once per answer, and only when something is about to be stored.
    if (!moved) dropExpired();
    moved = true;
    const QString token = newToken();
    outgoing_.insert(token, Waiting{text.toUtf8(), clock_.elapsed()});
    it.value() = QJsonObject{{QLatin1String(marker), token}};
  }
  return moved ? QJsonValue(record) : answer;
}

QJsonValue BridgeOutbox::marked(QByteArray bytes) {
  dropExpired();
  const QString token = newToken();
  outgoing_.insert(token, Waiting{std::move(bytes), clock_.elapsed()});
  return QJsonObject{{QLatin1String(marker), token}};
}

std::optional<QByteArray> BridgeOutbox::take(const QString& token) {
  dropExpired();
  auto it = outgoing_.find(token);
  if (it == outgoing_.end()) return std::nullopt;
  QByteArray bytes = std::move(it->bytes);
  // Erasing on the first take makes each token answer once; a second request for it finds nothing.
  outgoing_.erase(it);
  return bytes;
}

bool BridgeOutbox::receive(const QString& transfer, const QString& piece) {
  dropExpired();
  auto it = incoming_.find(transfer);
  // A transfer that already holds uploaded bytes cannot take pieces; that entry, like one pushed
  // over the limit, is dropped, so joined later finds nothing under the marker and the command is
  // refused.
  if (incomingSize_ + piece.size() > maxIncoming || (it != incoming_.end() && it->asBytes)) {
    if (it != incoming_.end()) {
      incomingSize_ -= it->size();
      incoming_.erase(it);
    }
    return false;
  }
  if (it == incoming_.end()) it = incoming_.insert(transfer, Incoming{QString(), clock_.elapsed()});
  it->text += piece;
  it->since = clock_.elapsed();
  incomingSize_ += piece.size();
  return true;
}

bool BridgeOutbox::receiveBytes(const QString& transfer, QByteArray bytes) {
  dropExpired();
  auto it = incoming_.find(transfer);
  // A new upload replaces whatever waited under the name, and that entry's size is removed before
  // the limit is checked, so a resent argument is not counted twice; on failure the earlier entry
  // stays gone.
  if (it != incoming_.end()) {
    incomingSize_ -= it->size();
    incoming_.erase(it);
  }
  if (incomingSize_ + bytes.size() > maxIncoming) return false;
  incomingSize_ += bytes.size();
  Incoming entry{QString(), clock_.elapsed(), std::move(bytes), true};
  incoming_.insert(transfer, std::move(entry));
  return true;
}

std::optional<BridgeOutbox::Joined> BridgeOutbox::joined(const QJsonValue& args) {
  if (!args.isObject()) return Joined{args, {}};
  QJsonObject record = args.toObject();
  QHash<QString, QByteArray> bytes;
  bool changed = false;
  bool complete = true;
  for (auto it = record.begin(); it != record.end(); ++it) {
    const auto transfer = markerOf(it.value());
    if (!transfer) continue;
    auto found = incoming_.find(*transfer);
    // A missing marker does not stop the loop: entries already matched are still taken and erased,
    // even though the call ends in nullopt.
    if (found == incoming_.end()) {
      complete = false;
      continue;
    }
    incomingSize_ -= found->size();
    if (found->asBytes) {
      bytes.insert(it.key(), std::move(found->bytes));
      // Bytes go into the hash under the member's name, and the member itself becomes an empty
      // string.
      it.value() = QString();
    } else {
      it.value() = std::move(found->text);
    }
    incoming_.erase(found);
    changed = true;
  }
  if (!complete) return std::nullopt;
  return Joined{changed ? QJsonValue(record) : args, std::move(bytes)};
}

}  // namespace quarn
