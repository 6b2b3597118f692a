-- Demo content of the backup server pair (127.0.0.1,18768 in the demo).
DELETE FROM alltype; DELETE FROM timu; DELETE FROM conf;
INSERT INTO conf (ver, adminlist, allonoff, offwhy, offtime) VALUES ('2026.12', '演示编辑|校对员', 1, '', '');
INSERT INTO alltype (mantype, username, stime, buypass, download, openok, buyp, candownload) VALUES
  ('初中物理', '演示编辑', '2026-11-02 09:00:00', 'quelvo', 0, '1', 0, 1),
  ('英语四级', '校对员', '2026-10-11 16:00:00', 'quelvo', 0, '1', 0, 1);
INSERT INTO timu (id2, mantype, QUESTION, Qtype, nandu, SA, SB, SC, SD, answer, why0, adder, stime) VALUES
  (1, '初中物理', '下列物体中，属于导体的是（ ）', '单选题', '1', '塑料尺', '铜钥匙', '玻璃杯', '橡皮', 'B', '金属容易导电。', '演示编辑', '2026-11-02 09:05:00'),
  (1, '英语四级', 'She ___ to school every day.', '填空题', '1', 'goes', NULL, NULL, NULL, 'goes', '', '校对员', '2026-10-11 16:10:00');
