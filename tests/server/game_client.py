"""A small client of the game server for the process tests: the request
envelope (JSON, XOR with the key, Base64) posted as a URL-encoded form, the
login that hands out the API address and key, and plain JSON answers."""
import base64
import hashlib
import json
import urllib.error
import urllib.parse
import urllib.request

DEFAULT_SIGNATURE = "quorvel-desktop"


def scramble(data: bytes, key: str) -> bytes:
    k = key.encode("ascii")
    return bytes(b ^ k[i % len(k)] for i, b in enumerate(data))


def post(url: str, key: str, fields: dict, timeout: float = 10.0) -> dict:
    body = json.dumps(fields).encode("utf-8")
    form = urllib.parse.urlencode({"data": base64.b64encode(scramble(body, key)).decode("ascii"),
                                   "tempId": "0" * 32}).encode("ascii")
    with urllib.request.urlopen(urllib.request.Request(url, data=form), timeout=timeout) as answer:
        return json.loads(answer.read().decode("utf-8"))


class GameClient:
    def __init__(self, port: int, signature: str = DEFAULT_SIGNATURE):
        self.login_url = f"http://127.0.0.1:{port}/quorvel/login"
        self.login_key = hashlib.md5(signature.encode("utf-8")).hexdigest()
        self.api_url = ""
        self.api_key = ""
        self.user_token = ""

    def login(self) -> dict:
        answer = post(self.login_url, self.login_key,
                      {"version": 1, "action": "Login", "userToken": "", "platform": "android"})
        if answer.get("status") == 0:
            self.api_url, self.api_key = answer["url"], answer["key"]
        return answer

    def send(self, action: str, **fields) -> dict:
        if not self.api_key:
            self.login()
        fields.update({"action": action, "userToken": self.user_token, "platform": "android"})
        return post(self.api_url, self.api_key, fields)

    def sign_up(self, nick: str, password: str) -> dict:
        answer = self.send("SignUp", nick=nick, password=password)
        if answer.get("status") == 0:
            self.user_token = answer["userToken"]
        return answer

    def upload(self, name: str, document: str) -> dict:
        """An editor visit: its token, a cleared play test, the upload."""
        token = self.send("GetEditorToken")
        if token.get("status") != 0:
            return token
        cleared = self.send("CompleteEditorMap", editorToken=token["editorToken"], playTime=12.5)
        if cleared.get("status") != 0:
            return cleared
        return self.send("UploadMap", editorToken=token["editorToken"], mapName=name, mapData=document)
