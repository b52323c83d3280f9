#!/usr/bin/env python3
"""Signs requests with botocore's S3 SigV4 signer and prints their signatures.

Reads a JSON list of {method, url, body, headers, amzDate, accessKey, secretKey, region}
on stdin, writes a JSON list of signatures on stdout.
"""
import json
import sys

from botocore.auth import S3SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials


def sign(r):
    headers = {k: v for k, v in r["headers"].items() if k not in ("host", "x-amz-date")}
    request = AWSRequest(method=r["method"], url=r["url"], data=r["body"].encode(), headers=headers)
    auth = S3SigV4Auth(Credentials(r["accessKey"], r["secretKey"]), "s3", r["region"])
    request.context["timestamp"] = r["amzDate"]
    auth._modify_request_before_signing(request)
    canonical = auth.canonical_request(request)
    return auth.signature(auth.string_to_sign(request, canonical), request)


print(json.dumps([sign(r) for r in json.load(sys.stdin)]))
