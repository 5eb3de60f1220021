#!/usr/bin/env python3
"""Writes the seed corpus (corpus/<target>/) and the regression inputs (regress/<target>/) that are made
by program rather than by hand: binary property lists, keyed archives, UTF-16 tables, and every text
seed, so each file can be made again. Run from anywhere; it writes beside itself."""

import datetime
import os
import plistlib
from plistlib import UID

here = os.path.dirname(os.path.abspath(__file__))


def put(folder, name, data):
    path = os.path.join(here, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)


def seeds(target, items):
    for name, data in items.items():
        put(os.path.join("corpus", target), name, data)


def archive(objects, root=1, fmt=plistlib.FMT_BINARY):
    top = {"root": UID(root) if fmt == plistlib.FMT_BINARY else {"CF$UID": root}}
    return plistlib.dumps({"$archiver": "NSKeyedArchiver", "$version": 100000,
                           "$top": top, "$objects": objects}, fmt=fmt)


def class_entry(name, supers=()):
    return {"$classname": name, "$classes": [name, *supers]}


seeds("json", {
    "object.json": '{"Id":"42","Name":"Amy\\u00e9 \\ud83d\\ude00","Amount":12.50,"Active":true,"Memo":null,'
                   '"Lines":[{"Qty":1,"Rate":-0.001},{"Qty":2e3,"Rate":1.5E-300}],"Esc":"\\"\\\\\\/\\b\\f\\n\\r\\t"}',
    "numbers.json": "[0,-0,1,-1,9223372036854775807,9223372036854775808,-9223372036854775809,"
                    "12345678901234567890123456789012345678901,0.1,1e400,-1e-400,3.14159265358979323846]",
    "nested.json": "[" * 40 + "{}" + "]" * 40,
    "empty_object.json": "{}",
    "empty_array.json": "[]",
    "fragment_string.json": '"text"',
    "fragment_number.json": "-12.5e2",
    "literals.json": "[true,false,null]",
    "duplicate_keys.json": '{"a":1,"a":2,"b":{"c":[]}}',
    "truncated.json": '{"a":[1,2,{"b":"c',
    "bad_escape.json": '["\\ud800","\\x",""]',
    "trailing.json": "[1] [2]",
    "bom.json": "\ufeff{\"a\":1}",
})

xml_plist = plistlib.dumps({
    "string": "text é", "integer": -42, "big": 2**63 + 5, "real": 2.5, "true": True, "false": False,
    "data": b"\x00\x01\xff", "array": ["a", 1, [2.0, {"k": "v"}]], "empty": {},
}, fmt=plistlib.FMT_XML)
seeds("plist", {
    "types.plist": xml_plist,
    "types.bplist": plistlib.dumps(plistlib.loads(xml_plist), fmt=plistlib.FMT_BINARY),
    "uid.bplist": plistlib.dumps({"ref": UID(3), "list": [UID(0), UID(255)]}, fmt=plistlib.FMT_BINARY),
    "string_root.plist": plistlib.dumps("only", fmt=plistlib.FMT_XML),
    "array_root.bplist": plistlib.dumps([1, "two", 3.0, b"4"], fmt=plistlib.FMT_BINARY),
    "date.plist": '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>d</key>'
                  '<date>2014-03-05T17:20:00Z</date></dict></plist>\n',
    "truncated.bplist": plistlib.dumps(["a", "b", {"c": 1}], fmt=plistlib.FMT_BINARY)[:-12],
    "bad.plist": "<plist><dict><key>a</key></dict></plist>",
})

table = ('/* Comment */\n"greeting" = "Hello, %@!";\n// line comment\nplain = value;\n'
         '"escapes" = "tab\\t nl\\n quote\\" \\U00e9 \\u00E9 \\101 \\uD83D\\uDE00";\n"alone";\n'
         '"dup" = "one";\n"dup" = "two";\n')
seeds("strings_table", {
    "utf8.strings": table,
    "utf8_bom.strings": "\ufeff" + table,
    "utf16le.strings": b"\xff\xfe" + table.encode("utf-16-le"),
    "utf16be.strings": b"\xfe\xff" + table.encode("utf-16-be"),
    "unterminated.strings": '"a" = "b',
    "missing_semicolon.strings": '"a" = "b"\n"c" = "d";',
    "odd_utf16.strings": b"\xff\xfe\x22\x00\x61",
})

seeds("format", {
    "log_line.txt": "%@ [%@] [%@] %@ %@\nsdate\nsINFO\nvmain\ni4\nd2.5",
    "hex.txt": "%.8X %x %#o\nu3735928559\ni255\ni8",
    "positional.txt": "%2$@ %1$d %2$@\ni7\nsx",
    "float.txt": "%5.2f%% %f %.0f %e %g\nd3.14159\nd-0.0\nd1e300\nd1e-5\nd100000000",
    "long.txt": "%ld %lu %lld %hd %hhu %zu\ni-5\nu5\ni1\ni70000\ni300\nu9",
    "chars.txt": "%s %c %C %S\nsabc\ncx\ncy\nsz",
    "decimal.txt": "%@ %d\nm12.50\nm-3",
    "missing.txt": "%@ %@ %d %f",
    "widths.txt": "%-10s|%+05d|%*d|%.*s\nshi\ni42\ni6\ni7\ni2\nsabcdef",
    "percent_end.txt": "100%",
    "null.txt": "%@ %s %d\nn\nn\nn",
})

seeds("decimal", {
    "amounts.txt": "12.50\n0.05",
    "small.txt": "-0.00001\n3",
    "max_digits.txt": "12345678901234567890123456789012345678\n1e-10",
    "range.txt": "1e127\n1e-128",
    "nan.txt": "NaN\n0",
    "points.txt": ".5\n5.",
    "rounding.txt": "99.995\n0.005",
    "exponents.txt": "1E+5\n-7e-3",
    "too_many_digits.txt": "1234567890123456789012345678901234567890.5\n-0",
    "junk.txt": "1.2.3\n+-4",
})

seeds("date", {
    "iso_offset.txt": "\x00yyyy-MM-dd'T'HH:mm:ssZ\n2014-03-05T17:20:00+0000",
    "http_date.txt": "\x11EEE, dd MMM yyyy HH:mm:ss zzz\nWed, 05 Mar 2014 17:20:00 GMT",
    "day.txt": "\x00yyyy-MM-dd\n2014-03-05",
    "rfc3339.txt": "\x002014-03-05T17:20:00.123Z\n2014-03-05T17:20:00-08:00",
    "rfc3339_compact_offset.txt": "\x002014-03-05T17:20:00.5+0530\n2014-03-05",
    "long_style.txt": "\x23MMMM d, y h:mm a\nMarch 5, 2014 5:20 PM",
    "millis.txt": "\x00yyyy-MM-dd'T'HH:mm:ss.SSSXXX\n2014-03-05T17:20:00.000Z",
    "localized.txt": "\x32y\u5e74M\u6708d\u65e5 EEEE\n2014\u5e743\u67085\u65e5 \u6c34\u66dc\u65e5",
    "quoted.txt": "\x04'at' h 'o''clock' G\nat 5 o'clock AD",
    "dst_gap.txt": "\x10yyyy-MM-dd HH:mm\n2014-03-09 02:30",
    "bad.txt": "\x00yyyy-MM-dd\n2014-13-45",
})

seeds("unarchiver", {
    "string.archive": archive(["$null", "hello"]),
    "array.archive": archive(["$null", {"$class": UID(4), "NS.objects": [UID(2), UID(3), UID(0)]}, "a", 7,
                              class_entry("NSArray", ["NSObject"])]),
    "dictionary.archive": archive(["$null", {"$class": UID(5), "NS.keys": [UID(2), UID(3)],
                                             "NS.objects": [UID(3), UID(4)]}, "k1", "k2", 2.5,
                                   class_entry("NSDictionary", ["NSObject"])]),
    "date_data.archive": archive(["$null", {"$class": UID(6), "NS.objects": [UID(2), UID(4)]},
                                  {"$class": UID(3), "NS.time": 416251200.0}, class_entry("NSDate"),
                                  {"$class": UID(5), "NS.data": b"\x01\x02"}, class_entry("NSData"),
                                  class_entry("NSMutableArray", ["NSArray"])]),
    "string_object.archive": archive(["$null", {"$class": UID(2), "NS.string": "wrapped"},
                                      class_entry("NSMutableString", ["NSString"])]),
    "decimal.archive": archive(["$null", {"$class": UID(2), "NS.decimal": "12.50"}, class_entry("DecimalNumber")]),
    # XML property lists write a UID as the one-entry dictionary {"CF$UID": n}.
    "xml.archive": plistlib.dumps({"$archiver": "NSKeyedArchiver", "$version": 100000,
                                   "$top": {"root": {"CF$UID": 1}}, "$objects": ["$null", "xml root"]},
                                  fmt=plistlib.FMT_XML),
    "unknown_class.archive": archive(["$null", {"$class": UID(2), "x": 1}, class_entry("NoSuchClass")]),
    "cycle.archive": archive(["$null", {"$class": UID(2), "NS.objects": [UID(1)]}, class_entry("NSArray")]),
    "bad_uid.archive": archive(["$null", {"$class": UID(2), "NS.objects": [UID(99)]}, class_entry("NSArray")]),
    "no_top.archive": plistlib.dumps({"$archiver": "NSKeyedArchiver", "$version": 100000, "$objects": []},
                                     fmt=plistlib.FMT_BINARY),
})

seeds("url", {
    "full.txt": "https://user:pw@example.com:8443/a/b/c.txt?q=1&r=%20#frag\n../d?x",
    "rfc_normal.txt": "http://a/b/c/d;p?q\ng;x?y#s",
    "rfc_dots.txt": "http://a/b/c/d;p?q\n../../../g",
    "rfc_abnormal.txt": "http://a/b/c/d;p?q\n/./g/.././h/../../i",
    "rfc_scheme.txt": "http://a/b/c/d;p?q\nhttp:g",
    "file.txt": "file:///tmp/a%20b/\nc%2Fd",
    "ipv6.txt": "http://[::1]:80/\n//h2:99/p?",
    "mailto.txt": "mailto:a@b.example\n#f",
    "empty_query.txt": "http://a/b\n?",
    "relative.txt": "a/b\nc",
    "bad.txt": "http://a b/\n%zz",
    "userinfo.txt": "ftp://@host:/p\n//u@:0",
})

seeds("cookies", {
    "attributes.txt": "https://www.example.com/a/b\nid=1; Path=/; Domain=example.com; Secure; HttpOnly; SameSite=Lax\n"
                      "session=x\nold=1; Expires=Wed, 09 Jun 2021 10:18:14 GMT\nmax=2; Max-Age=3600\nbad\n=v\n"
                      "q=\"quoted\"; Path=docs",
    "localhost.txt": "http://localhost/\na=b; Domain=localhost\nc=d; Domain=.localhost",
    "suffixes.txt": "https://shop.example.co.uk/\ny=2; Domain=example.co.uk; Path=/cart\nz=3; Domain=other.co.uk",
    "expires_formats.txt": "http://h.example/\na=1; expires=Sunday, 06-Nov-94 08:49:37 GMT\n"
                           "b=2; expires=Sun Nov  6 08:49:37 1994\nc=3; Max-Age=-1\nd=4; Max-Age=99999999999999999999",
    "ip_host.txt": "http://127.0.0.1:8080/x\na=1; Domain=127.0.0.1\nb=2; Domain=0.0.1",
    "no_url.txt": "not a url\na=b",
})

crlf = "\r\n"
seeds("response_headers", {
    "ok.txt": "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok",
    "continue.txt": "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
    "folded.txt": "HTTP/1.1 200 OK\r\nX-A: one\r\n two\r\n\tthree\r\nContent-Length: 0\r\n\r\n",
    "chunked.txt": "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
    "redirect.txt": "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/elsewhere\r\nContent-Length: 0\r\n\r\n",
    "auth.txt": "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\nContent-Length: 0\r\n\r\n",
    "http10.txt": "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nbody until close",
    "gzip.txt": "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nnope",
    "status_only.txt": "HTTP/1.1 204\r\n\r\n",
    "bad_status.txt": "HTTP/1.1 99999 What\r\nA:b\r\n\r\n",
    "garbage.txt": "hello there\r\n\r\n",
    "empty.txt": "",
    "bare_lf.txt": "HTTP/1.1 200 OK\nX: y\nContent-Length: 1\n\nz",
    "duplicate.txt": "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n",
})

seeds("config_name", {
    "full.txt": "us.qbo.global.ds.PlatformConfiguration.plist",
    "tail.txt": "PlatformConfiguration.plist",
    "parts.txt": "ds\nUS\nqbo",
    "country_only.txt": "\nCA\n",
    "short.txt": "a.b",
})

seeds("xml_mapping", {
    "realms.xml": '<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<zkw:ZkwUser xmlns:zkw="http://schema.zelkara.com/zkw/v1" xmlns="http://schema.zelkara.com/v1">'
                  '<zkw:LoginName>user@example.com</zkw:LoginName><zkw:Ticket>T-1</zkw:Ticket><zkw:AgentId>9</zkw:AgentId>'
                  '<UserCompanyMap><CompanyId>42</CompanyId><CompanyName>Blue Fern &amp; Sons</CompanyName>'
                  '<BaseURI>https://app.zelkara-online.example/</BaseURI><SubscriptionStatus>SUBSCRIBED</SubscriptionStatus>'
                  '</UserCompanyMap><UserCompanyMap><CompanyId>7</CompanyId><CompanyName>Cedar</CompanyName>'
                  '</UserCompanyMap></zkw:ZkwUser>',
    "authorize.xml": '<?xml version="1.0"?><authorizeResponse><authorization authId="a-1" email="x@example.com" '
                     'activationDate="2024-03-05T10:00:00Z"><realms><UserCompanyMap><CompanyId>42</CompanyId>'
                     '<CompanyName>Fern</CompanyName></UserCompanyMap></realms><updates><update offeringId="zkw-mac" '
                     'version="9.1" isMandatory="true"><summary>Fixes</summary></update></updates>'
                     '<appSettings version="3"><setting key="payroll.disabled"><value>NO</value></setting>'
                     '</appSettings></authorization></authorizeResponse>',
    "token.xml": '<?xml version="1.0"?><tokenResponse><accessToken><token>tk-1</token><secret>s-1</secret>'
                 '<expiresSeconds>3600</expiresSeconds></accessToken><authorization authId="a-1" email="x@example.com"/>'
                 '</tokenResponse>',
    "activate.xml": '<?xml version="1.0"?><activateResponse><consumer><key>ck-1</key><secret>cs-1</secret></consumer>'
                    '</activateResponse>',
    "fault.xml": '<?xml version="1.0"?><TavrikResponse xmlns="http://schema.zelkara.com/tavrik/v1" requestId="r-1" '
                 'status="fail"><Fault type="ValidationFault"><Error code="3100"><Message>refused</Message>'
                 '<Detail>the ticket expired</Detail></Error></Fault></TavrikResponse>',
    "cdata_comment.xml": '<?xml version="1.0"?><!-- note --><tokenResponse><accessToken><token><![CDATA[a<b]]></token>'
                         '<?pi x?></accessToken></tokenResponse>',
    "internal_entity.xml": '<?xml version="1.0"?><!DOCTYPE r [<!ENTITY e "fern">]><activateResponse><consumer>'
                           '<key>&e;</key></consumer></activateResponse>',
    "truncated.xml": '<?xml version="1.0"?><authorizeResponse><authorization authId="a',
})

seeds("bridge_messages", {
    "open_url.txt": 'TavrikNative://?cmd=openUrl&v=1&data=1\n'
                    '{"url": "https://help.zelkara-online.example/a?b=1", "isAuthRequired": true, "type": "help"}',
    "status.txt": 'TavrikNative://?cmd=status&v=2&data=1\n'
                  '{"message": "pageReady", "properties": {"route": "/app/invoices", "count": 3}}',
    "navigate.txt": 'TavrikNative://?cmd=navigate&v=1&data=1\n'
                    '{"type": "invoice", "id": "12", "queryStringParameters": {"txnId": "12", "locale": "en-us"}}',
    "log.txt": 'tavriknative://?cmd=log&v=1&data=1\nsomething happened',
    "error.txt": 'zkapple://?cmd=error&v=3&data=1\n"quoted error"',
    "no_data.txt": 'TavrikNative://?cmd=status&v=1\n',
    "unknown.txt": 'TavrikNative://?cmd=launchMissiles&v=1&data=1\n{}',
    "not_plain.txt": 'TavrikNative://?cmd=open%22Url&v=1\n',
    "encoded.txt": 'TavrikNative://?cmd=navigate&v=1&data=1&sourceURL=https%3A%2F%2Fapp.zelkara-online.example%2Fapp\n'
                   '{"type": "../../etc", "id": "%2e%2e/x"}',
    "not_json.txt": 'TavrikNative://?cmd=openUrl&v=1&data=1\n{"url": ',
    "other_scheme.txt": 'https://app.zelkara-online.example/?cmd=openUrl&v=1\n{}',
})


def xml_uids(value):
    # XML property lists write a UID as the one-entry dictionary {"CF$UID": n}.
    if isinstance(value, UID):
        return {"CF$UID": value.data}
    if isinstance(value, list):
        return [xml_uids(v) for v in value]
    if isinstance(value, dict):
        return {k: xml_uids(v) for k, v in value.items()}
    return value


def keyed(top, objects, fmt=plistlib.FMT_BINARY):
    return plistlib.dumps({"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": top, "$objects": objects},
                          fmt=fmt)


favorite_objects = ["$null",
                    {"$class": UID(2), "NS.keys": [UID(3)], "NS.objects": [UID(4)]},
                    class_entry("NSDictionary", ["NSObject"]), "favoritesDict",
                    {"$class": UID(5), "NS.objects": [UID(6), UID(12)]}, class_entry("NSArray", ["NSObject"]),
                    {"$class": UID(7), "title": UID(8), "shortURL": UID(9), "fullURL": UID(10), "iconName": UID(11),
                     "menuPosition": 0},
                    class_entry("ZKNFavorites", ["NSObject"]), "Invoices", "invoices",
                    "https://app.zelkara-online.example/app/invoices", "invoice",
                    {"$class": UID(7), "title": UID(13), "menuPosition": 1}, "Customers"]
recent = [{"RealmID": "42", "AuthID": "a-1", "CompanyName": "Blue Fern", "LastAccessed": "2024-03-05 10:00:00",
           "AutoLogin": "YES"},
          {"RealmID": "7", "AuthID": "a-1", "CompanyName": "Cedar", "LastAccessed": "2024-03-01 09:00:00"}]
recent_objects = ["$null", {"$class": UID(2), "NS.objects": [UID(3), UID(4)]}, class_entry("NSArray", ["NSObject"])]


def dictionary_objects(objects, entries):
    # Appends an NSDictionary of strings to objects; returns its UID.
    keys, values = [], []
    base = len(objects)
    objects.append(None)
    for k, v in entries.items():
        objects.append(k)
        keys.append(UID(len(objects) - 1))
        objects.append(v)
        values.append(UID(len(objects) - 1))
    objects.append(class_entry("NSDictionary", ["NSObject"]))
    objects[base] = {"$class": UID(len(objects) - 1), "NS.keys": keys, "NS.objects": values}
    return UID(base)


recent_objects[1]["NS.objects"] = [dictionary_objects(recent_objects, e) for e in recent]
token_objects = ["$null"]
token_dict = dictionary_objects(token_objects, {"ClientId": "client", "ClientSecret": "secret", "Username": "user@example.com",
                                                "AccessToken": "tk-1", "AccessTokenValidStartDateTime": "2024-03-05T10:00:00Z",
                                                "AccessTokenValidEndDateTime": "2099-03-05T11:00:00Z",
                                                "RefreshToken": "rt-1"})
vexo_objects = ["$null", {"$class": UID(2), "json": UID(3), "cacheDate": UID(0), "parentServiceClass": UID(6),
                          "isFromMockService": False},
                class_entry("VexoServiceResponse", ["NSObject"]),
                {"$class": UID(5), "NS.objects": [UID(4)]}, "item", class_entry("NSArray", ["NSObject"]),
                "ZKWMacActivityFeedService"]
seeds("client_archives", {
    "favorites.archive": archive(favorite_objects),
    "recent_companies.archive": archive(recent_objects),
    "token_record.archive": keyed({"Version": 1, "Encrypted": False, "DataDictionary": token_dict}, token_objects),
    "token_record_encrypted.archive": keyed({"Version": 1, "Encrypted": True, "IV": UID(1), "EncryptedData": UID(1)},
                                            ["$null", b"0123456789abcdef"]),
    "token_record_v2.archive": keyed({"Version": 2}, ["$null"]),
    "vexo_response.archive": archive(vexo_objects),
    "simple_store.archive": keyed({"object": UID(1)}, ["$null", "stored"]),
    "wrong_class.archive": archive(["$null", {"$class": UID(2), "title": 5}, class_entry("ZKNFavorites", ["NSObject"])]),
    "xml_favorites.archive": archive(xml_uids(favorite_objects), fmt=plistlib.FMT_XML),
})

seeds("cache_index", {
    "index.bplist": plistlib.dumps({"accesses": {"0cc175b9c0f1b6a831c399e269772661": datetime.datetime(2024, 3, 5, 10),
                                                 "92eb5ffee6ae2fec3ad71c777531578f": datetime.datetime(2024, 3, 4, 9)},
                                    "sizes": {"0cc175b9c0f1b6a831c399e269772661": 7,
                                              "92eb5ffee6ae2fec3ad71c777531578f": 7}},
                                   fmt=plistlib.FMT_BINARY),
    "index.plist": plistlib.dumps({"accesses": {"0cc175b9c0f1b6a831c399e269772661": datetime.datetime(2024, 3, 5)},
                                   "sizes": {"0cc175b9c0f1b6a831c399e269772661": 7}, "diskUsage": 7},
                                  fmt=plistlib.FMT_XML),
    "unlisted_size.bplist": plistlib.dumps({"accesses": {"x": datetime.datetime(2024, 1, 1)},
                                            "sizes": {"0cc175b9c0f1b6a831c399e269772661": 2**62, "y": -5, "z": 2.5}},
                                           fmt=plistlib.FMT_BINARY),
    "wrong_kinds.bplist": plistlib.dumps({"accesses": ["a"], "sizes": "b"}, fmt=plistlib.FMT_BINARY),
    "array_root.bplist": plistlib.dumps([1, 2], fmt=plistlib.FMT_BINARY),
    "empty.bplist": b"",
})

seeds("auth_replies", {
    "token.txt": '200\nContent-Type: application/json;charset=UTF-8\n\n'
                 '{"access_token": "tk-1", "token_type": "bearer", "expires_in": 3600, "refresh_token": "rt-1", '
                 '"x_refresh_token_expires_in": 8726400, "scope": "openid profile email"}',
    "token_text_lifetime.txt": '200\nContent-Type: application/json; charset=utf-8\n\n'
                               '{"access_token": "tk-1", "expires_in": "3600", "refresh_token": ""}',
    "activate.txt": '200\nContent-Type: application/json;charset=UTF-8\n\n'
                    '{"client_id": "c-1", "client_secret": "s-1"}',
    "server_error.txt": '400\nContent-Type: application/json;charset=UTF-8\n\n'
                        '{"error": "invalid_grant", "error_description": "expired", "error_uri": "https://x.example/e",'
                        ' "intuit_tid": "t-1", "error_code": "E1"}',
    "bearer_challenge.txt": '401\nWWW-Authenticate: Bearer realm="zelkara", error="invalid_token", '
                            'error_description="The access token expired"\nContent-Type: text/html\n\n'
                            'zelkara://oauth/callback?code=c-1&state=s-1&realmId=42',
    "scope_challenge.txt": '403\nWWW-Authenticate: Bearer realm="r", error="insufficient_scope", scope="a b"\n\n',
    "html_error.txt": '503\nContent-Type: text/html\nRetry-After: 5\n\n<html>down</html>',
    "wrong_kinds.txt": '200\nContent-Type: application/json;charset=UTF-8\n\n{"access_token": 5, "expires_in": []}',
    "not_json.txt": '200\nContent-Type: application/json;charset=UTF-8\n\n{"access_token": ',
    "no_content_type.txt": '200\n\n{"access_token": "tk"}',
    "redirect.txt": '302\nLocation: zelkara://oauth/callback\n\nzelkara://oauth/callback?error=access_denied&state=x',
})

seeds("remote_config", {
    "shipped.json": open(os.path.join(here, "..", "resources", "Config.json"), encoding="utf-8").read(),
    "patterns.json": '{"default": {"ZKW_LOGIN_REDIRECT_URL_REGEX_PATTERNS": ["^https://accounts\\\\.[a-z.-]+/login", '
                     '"(invoice|bill)s?$", "[unclosed"]}, "ZKWWebViewController": {"ZKW_LOGOUT_URL_PATTERNS": '
                     '{"a": "/logout", "b": 3}, "ZKW_LOGIN_REDIRECT_URL_PATTERNS": ["", "homepage"]}}',
    "sync.json": '{"ZKWConfigurationManager": {"CONFIG_SYNC_DURATION": -5}, "default": 7}',
    "not_object.json": '["default"]',
    "empty.json": '{}',
})

seeds("feed_replies", {
    "v1.json": '[{"activityType": "Banking", "filterType": "ALERT", "activityDate": "2015-03-04T10:11:12.345-07:00", '
               '"activityId": "a1", "completed": true, "nlsDescription": "Tom &amp; Jerry"}, '
               '{"activityType": "invoice", "activityDate": 1425463872000}, {"dateTime": "2015-03-04T17:11:12Z"}, {}]',
    "v2.json": '{"result": "OK", "feed": [{"feedId": "OVERDUE_INVOICES_GROUP", "feedType": "OVERDUE_INVOICES_GROUP", '
               '"content": "{\\"items\\": [{\\"txnType\\": \\"invoice\\", \\"txnId\\": 12, \\"dueDate\\": '
               '\\"2023-11-01T00:00:00Z\\", \\"amount\\": \\"120.50\\", \\"customerName\\": \\"Blue &lt;Fern&gt;\\"}]}"}, '
               '{"feedId": "b", "feedType": "OVERDUE_BILLS_GROUP", "content": "{\\"items\\": [{\\"txnType\\": '
               '\\"bill\\", \\"txnId\\": 1}]}"}, {"feedType": "OTHER", "content": "not json"}]}',
    "v2_failed.json": '{"result": "FAIL", "feed": [1]}',
    "dtx.json": '{"vavAccounts": [{"unmatchedCount": 2}, {"unmatchedCount": "5"}, 3, {"name": "x"}]}',
    "wrong_shapes.json": '[{"activityType": 7}, 3, "x"]',
    "entities.json": '[{"nlsDescription": "&lt;b&gt;&#x41;&#65;&amp;amp;&bogus;"}]',
})

# Regression inputs of known defects (see regress/PENDING for those whose fix has not landed).


def shared_plist(leaf_size, fanouts):
    # One long string written once and referenced from every leaf position of a tree of shared arrays
    # (plistlib writes an object it has seen before as a reference to the first).
    node = "x" * leaf_size
    for fanout in fanouts:
        node = [node] * fanout
    return plistlib.dumps(node, fmt=plistlib.FMT_BINARY)


# 7.4 KB that expand to about 900 MB of text.
put("regress/plist", "shared_references_1gb.bplist", shared_plist(7000, [64, 64, 32]))


def shared_archive(leaf_size, fanouts):
    # $objects: null, one array per level whose entries all point at the next level, a long string, the class.
    cls = len(fanouts) + 2
    objects = ["$null"]
    for level, fanout in enumerate(fanouts):
        objects.append({"$class": UID(cls), "NS.objects": [UID(level + 2)] * fanout})
    objects.append("x" * leaf_size)
    objects.append(class_entry("NSArray", ["NSObject"]))
    return archive(objects)


# 9 KB that decode to about 500 MB of text.
put("regress/unarchiver", "shared_uids_1gb.archive", shared_archive(8000, [250, 250]))
put("regress/url", "resolve_empty_host.txt", "http://example.com/a/b\nhttp:/..//a:b")
# Found by the fuzzer: dot segments leave a path starting with "//" and no authority.
put("regress/url", "resolve_dot_segments_authority.txt", "file:\n.///0lie:///2Fd")
# Found by the fuzzer: ICU 72 divides by zero reading a fraction of 35 or more digits.
put("regress/date", "fraction_digits.txt", "\x00yyyy-MM-dd'T'HH:mm:ss.SSSZ\n2014-03-05T17:20:00." + "1" * 40 + "+0000")
put("regress/config_name", "long_name_without_dot.txt", "abcdefghijklmnopqrstuvwxyz0123")
put("regress/decimal", "max_mantissa_sum.txt", "9" * 38 + "\n" + "9" * 38)
put("regress/cookies", "public_suffix_domain.txt", "https://example.org/\na=b; Domain=.org\nc=d; Domain=org")
# Found by the fuzzer: the bank-feed count adds the accounts' unmatched counts without a bound.
put("regress/feed_replies", "dtx_unmatched_count_overflow.json",
    '{"vavAccounts": [{"unmatchedCount": 9223372036854775807}, {"unmatchedCount": 1}]}')
# Index keys become file names in the cache folder: one naming a file beside the folder, one the folder's parent.
put("regress/cache_index", "parent_key.bplist",
    plistlib.dumps({"accesses": {"../keep": datetime.datetime(2024, 1, 1)}, "sizes": {"../keep": 100}},
                   fmt=plistlib.FMT_BINARY))
put("regress/cache_index", "dot_dot_key.bplist",
    plistlib.dumps({"accesses": {"..": datetime.datetime(2024, 1, 1)}, "sizes": {"..": 100}}, fmt=plistlib.FMT_BINARY))
# Found by the fuzzer: after other replies, libcurl 7.88 read a freed header line while unfolding this one
# (folded lines and bare CRs). Alone it passes.
put("regress/response_headers", "folded_bare_cr_use_after_free.txt", b'HTTP/1.1 200 OKe\r\n two\r: one\r\n two\r\nkkkk\tth two\r\n\ttGEThree\r\nConte\rree\r\nConte\r\n\r\n')
put("regress/cookies", "public_suffix_co_uk.txt", "https://shop.example.co.uk/\nx=1; Domain=.co.uk")


def laughs(levels):
    # Entities of entities, ten references a level: 3 * 10^levels characters from under 1 KB.
    decls = ['<!ENTITY lol0 "lol">']
    for i in range(1, levels + 1):
        decls.append('<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1)) * 10))
    return ('<?xml version="1.0"?>\n<!DOCTYPE lolz [\n' + "\n".join(decls) + "\n]>\n<lolz>&lol%d;</lolz>\n" % levels)


# The reader expanded nested entities for minutes; a document declaring entities now fails at once.
put("regress/xml_mapping", "billion_laughs.xml", laughs(9))
# Attribute values arrived with "&amp;" turned into "&#38;".
put("regress/xml_mapping", "attribute_references.xml",
    '<?xml version="1.0"?>\n<Customer Id="a &amp; b" Name="&#38;&lt;&gt;&quot;&apos;&#65;"><Name>a &amp; b</Name></Customer>\n')
