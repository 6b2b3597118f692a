-- Demo content of the local database: the banks the editor has worked on and the account row
-- whose progress Tikedit updates when the add-question window closes.
DELETE FROM alltype; DELETE FROM timu; DELETE FROM users;
INSERT INTO alltype (mantype, username, stime, buypass, download, openok, buyp, candownload) VALUES
  ('初中物理', '演示编辑', '2026-11-02 09:00:00', 'quelvo', 0, '1', 0, 1),
  ('高中数学', '演示编辑', '2026-11-20 14:30:00', 'quelvo', 0, '1', 0, 1),
  ('电工基础', '校对员', '2026-12-01 10:15:00', 'quelvo', 0, '1', 0, 1);
INSERT INTO timu (id2, mantype, QUESTION, Qtype, nandu, SA, SB, SC, SD, answer, adder, stime, sid) VALUES
  (1, '初中物理', '下列物体中，属于导体的是（ ）', '单选题', '1', '塑料尺', '铜钥匙', '玻璃杯', '橡皮', 'B', '演示编辑', '2026-11-02 09:05:00', '1'),
  (2, '初中物理', '光在真空中的传播速度约为（ ）', '单选题', '1', '3×10^8 m/s', '340 m/s', '3×10^5 m/s', '1500 m/s', 'A', '演示编辑', '2026-11-02 09:07:00', '2');
INSERT INTO users (username, userpass, timu, stime) VALUES ('演示编辑', '', '初中物理→单选题→3', '2026-12-20 18:00:00');
